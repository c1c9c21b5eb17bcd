#include "features/daily/DailyPass.h"

#include <chrono>
#include <utility>

#include "core/ErrorReporting.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "save/records/SaveData_DailyQuest.h"

namespace ashvale {
namespace {

DailyPassServices& Slot() {
  static DailyPassServices services;
  return services;
}

std::int64_t ToTicks(UtcDateTime time) { return time.time_since_epoch().count() + SaveData_DailyPass::UnixEpochTicks; }
UtcDateTime FromTicks(std::int64_t ticks) { return UtcDateTime{DateTicks{ticks - SaveData_DailyPass::UnixEpochTicks}}; }

}  // namespace

void DailyPass::Install(DailyPassServices services) { Slot() = std::move(services); }

const DailyPassServices& DailyPass::Services() { return Slot(); }

UtcDateTime DailyPass::Now() {
  const DailyPassServices& s = Services();
  return s.now ? s.now() : UtcDateTime{};
}

bool DailyPass::CollectedToday() const {
  using std::chrono::floor;
  return floor<std::chrono::days>(LastCollectedTime) == floor<std::chrono::days>(Now());
}

void DailyPass::SetInstance(std::unique_ptr<DailyPass> pass) {
  if (pass.get() == s_instance.get()) return;
  s_instance = std::move(pass);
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
  if (s_instance) return;
  SetInstance(FromPack(pack));
  ShowDailyGemsCollectedDialogAndTryGiveGems();
}

void DailyPass::ShowDailyGemsCollectedDialogAndTryGiveGems() {
  if (!s_instance) return;
  const DailyPassServices& s = Services();
  if (!TryGiveTodaysGems())
    ErrorReporting::RecordException(kGemsFailed, "Failed to give daily gems, but we showed the popup anyways.");
  if (s.showCollectDialog) s.showCollectDialog();
}

bool DailyPass::HasGemsToCollectToday() {
  DailyPass* pass = s_instance.get();
  if (pass == nullptr || pass->CollectedToday()) return false;
  pass->UpdateMissedDays();
  return pass->DaysLeftToCollect > 0;
}

bool DailyPass::TryGiveTodaysGems() {
  if (!HasGemsToCollectToday()) return false;
  DailyPass& pass = *s_instance;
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
  const DailyPass* pass = s_instance.get();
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
  if (!s_instance) {
    SetInstance(FromPack(*pack));
  } else if (s_instance->TotalDaysStartedWith + pack->SubscriptionDays > kMostDays - 1) {
    s_instance->DaysLeftToCollect = kMostDays;
    s_instance->TotalDaysStartedWith = kMostDays;
    s_instance->DaysCollected = 0;
  } else {
    s_instance->DaysLeftToCollect += pack->SubscriptionDays;
    s_instance->TotalDaysStartedWith += pack->SubscriptionDays;
  }
  return {true, TryGiveTodaysGems()};
}

void DailyPass::Debug_SetDaysLeft(std::int32_t days) {
  if (s_instance) s_instance->DaysLeftToCollect = days;
}

void DailyPass::Debug_SetTodayAsNotCollected() {
  if (s_instance && !HasGemsToCollectToday()) s_instance->LastCollectedTime = Now() - std::chrono::days(1);
}

}  // namespace ashvale
