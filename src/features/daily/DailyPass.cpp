#include "features/daily/DailyPass.h"

#include <chrono>
#include <utility>

#include "core/ErrorReporting.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "save/records/SaveData_DailyQuest.h"

namespace ashvale {
namespace {

std::int64_t ToTicks(UtcDateTime time) { return time.time_since_epoch().count() + SaveData_DailyPass::UnixEpochTicks; }
UtcDateTime FromTicks(std::int64_t ticks) { return UtcDateTime{DateTicks{ticks - SaveData_DailyPass::UnixEpochTicks}}; }

}  // namespace

void DailyPass::Install(DailyPassServices services) { DailyPassState::Current().services = std::move(services); }

const DailyPassServices& DailyPass::Services() { return DailyPassState::Current().services; }

DailyPass* DailyPass::Instance() { return DailyPassState::Current().pass.get(); }

UtcDateTime DailyPass::Now() {
  const DailyPassServices& s = Services();
  return s.now ? s.now() : UtcDateTime{};
}

bool DailyPass::CollectedToday() const {
  using std::chrono::floor;
  return floor<std::chrono::days>(LastCollectedTime) == floor<std::chrono::days>(Now());
}

void DailyPass::SetInstance(std::unique_ptr<DailyPass> pass) {
  std::unique_ptr<DailyPass>& running = DailyPassState::Current().pass;
  if (pass.get() == running.get()) return;
  running = std::move(pass);
  if (const auto& changed = Services().statusChanged) changed();
}

std::unique_ptr<DailyPass> DailyPass::FromPack(const PremiumCurrencyPackDefinition& pack) {
  auto pass = std::make_unique<DailyPass>();
  pass->GemsPerDay = pack.NumberOfGems;
  pass->TotalDaysStartedWith = pass->DaysLeftToCollect = pack.SubscriptionDays;
  pass->CreationTime = pass->LastUpdatedTime = Now();
  return pass;
}

void DailyPass::NewDailyPassPurchased(const PremiumCurrencyPackDefinition& pack) {
  if (Instance()) return;
  SetInstance(FromPack(pack));
  ShowDailyGemsCollectedDialogAndTryGiveGems();
}

void DailyPass::ShowDailyGemsCollectedDialogAndTryGiveGems() {
  if (!Instance()) return;
  const DailyPassServices& s = Services();
  if (!TryGiveTodaysGems())
    ErrorReporting::RecordException(kGemsFailed, "Failed to give daily gems, but we showed the popup anyways.");
  if (s.showCollectDialog) s.showCollectDialog();
}

bool DailyPass::HasGemsToCollectToday() {
  DailyPass* pass = Instance();
  if (pass == nullptr || pass->CollectedToday()) return false;
  pass->UpdateMissedDays();
  return pass->DaysLeftToCollect > 0;
}

bool DailyPass::TryGiveTodaysGems() {
  if (!HasGemsToCollectToday()) return false;
  DailyPass& pass = *Instance();
  if (const auto& credit = Services().creditGems) credit(pass.GemsPerDay);
  ++pass.DaysCollected;
  --pass.DaysLeftToCollect;
  pass.LastCollectedTime = pass.LastUpdatedTime = Now();
  return true;
}

void DailyPass::UpdateMissedDays() {
  const auto days = std::chrono::floor<std::chrono::days>(Now() - LastUpdatedTime).count();
  if (days < 2) return;
  DaysLeftToCollect -= static_cast<std::int32_t>(days - 1);
  LastUpdatedTime = Now();
}

std::shared_ptr<SaveData_DailyPass> DailyPass::GetSaveDataObject() {
  const DailyPass* pass = Instance();
  if (pass == nullptr || pass->DaysLeftToCollect < 1) return nullptr;
  auto record = std::make_shared<SaveData_DailyPass>();
  record->GemsPerDay = pass->GemsPerDay;
  record->TotalDaysStartedWith = pass->TotalDaysStartedWith;
  record->DaysCollected = pass->DaysCollected;
  record->DaysLeftToCollect = pass->DaysLeftToCollect;
  record->CreationTime = ToTicks(pass->CreationTime);
  record->LastCollectedTime = ToTicks(pass->LastCollectedTime);
  record->LastUpdatedTime = ToTicks(pass->LastUpdatedTime);
  return record;
}

void DailyPass::InitFromSaveData(const std::shared_ptr<const SaveData_DailyPass>& record) {
  if (!record) return;
  auto pass = std::make_unique<DailyPass>();
  pass->GemsPerDay = record->GemsPerDay;
  pass->TotalDaysStartedWith = record->TotalDaysStartedWith;
  pass->DaysCollected = record->DaysCollected;
  pass->DaysLeftToCollect = record->DaysLeftToCollect;
  pass->CreationTime = FromTicks(record->CreationTime);
  pass->LastCollectedTime = FromTicks(record->LastCollectedTime);
  pass->LastUpdatedTime = FromTicks(record->LastUpdatedTime);
  pass->UpdateMissedDays();
  SetInstance(std::move(pass));
}

DailyPass::CrmCredit DailyPass::CRM_CreditDailyGemPack() {
  std::shared_ptr<const PremiumCurrencyPackDefinition> pack;
  if (const auto& catalogue = Services().catalogue) {
    for (const auto& candidate : catalogue()) {
      if (candidate && candidate->IsSubscription() && candidate->SubscriptionDays == kCrmGrantDays) {
        pack = candidate;
        break;
      }
    }
  }
  if (!pack) return {};
  DailyPass* running = Instance();
  if (!running) {
    SetInstance(FromPack(*pack));
  } else if (running->TotalDaysStartedWith + pack->SubscriptionDays > kMostDays - 1) {
    running->DaysLeftToCollect = kMostDays;
    running->TotalDaysStartedWith = kMostDays;
    running->DaysCollected = 0;
  } else {
    running->DaysLeftToCollect += pack->SubscriptionDays;
    running->TotalDaysStartedWith += pack->SubscriptionDays;
  }
  return {true, TryGiveTodaysGems()};
}

void DailyPass::Debug_SetDaysLeft(std::int32_t days) {
  if (DailyPass* running = Instance()) running->DaysLeftToCollect = days;
}

void DailyPass::Debug_SetTodayAsNotCollected() {
  DailyPass* running = Instance();
  if (running && !HasGemsToCollectToday()) running->LastCollectedTime = Now() - std::chrono::days(1);
}

}  // namespace ashvale
