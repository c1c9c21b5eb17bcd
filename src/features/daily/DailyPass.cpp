#include "features/daily/DailyPass.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include "core/ErrorReporting.h"
#include "core/JsonInteger.h"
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

std::int32_t DailyPass::DaysMissed() const {
  // In 64 bits: three counts of a read pass can differ by more than a 32-bit integer holds.
  const std::int64_t missed = std::int64_t{TotalDaysStartedWith} - DaysCollected - DaysLeftToCollect;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(missed, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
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
  pass.DaysCollected = SaturatingAdd(pass.DaysCollected, 1);
  --pass.DaysLeftToCollect;
  pass.LastCollectedTime = pass.LastUpdatedTime = Now();
  return true;
}

void DailyPass::UpdateMissedDays() {
  const auto days = std::chrono::floor<std::chrono::days>(Now() - LastUpdatedTime).count();
  if (days < 2) return;
  // A pass last updated centuries ago (a damaged time) loses every day it has, without wrapping.
  const std::int64_t left = std::int64_t{DaysLeftToCollect} - (std::int64_t{days} - 1);
  DaysLeftToCollect = static_cast<std::int32_t>(std::max<std::int64_t>(left, std::numeric_limits<std::int32_t>::min()));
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
  } else if (std::int64_t{running->TotalDaysStartedWith} + pack->SubscriptionDays > kMostDays - 1) {
    running->DaysLeftToCollect = kMostDays;
    running->TotalDaysStartedWith = kMostDays;
    running->DaysCollected = 0;
  } else {
    running->DaysLeftToCollect = SaturatingAdd(running->DaysLeftToCollect, pack->SubscriptionDays);
    running->TotalDaysStartedWith = SaturatingAdd(running->TotalDaysStartedWith, pack->SubscriptionDays);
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
