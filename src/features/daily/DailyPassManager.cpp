/*
 * Runs one gem pass from its start to its last paid day. Purchases, saved records and the CRM
 * grant all work on the same m_pass, and each payment goes through HasGemsToCollectToday, which
 * writes off missed days before it answers and so can change the pass. A payment stamps the
 * collection time, and that stamp blocks a second payment on the same UTC date.
 */
#include "features/daily/DailyPassManager.h"

#include <chrono>
#include <utility>

#include "core/ErrorReporting.h"
#include "core/JsonInteger.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "save/records/SaveData_DailyQuest.h"

namespace ashvale {
namespace {

// Shifts between the clock's epoch and the record's, which lie UnixEpochTicks apart; FromTicks
// undoes it. A pass never collected is saved with UnixEpochTicks as its collection time.
std::int64_t ToTicks(UtcDateTime time) { return time.time_since_epoch().count() + SaveData_DailyPass::UnixEpochTicks; }
UtcDateTime FromTicks(std::int64_t ticks) { return UtcDateTime{DateTicks{ticks - SaveData_DailyPass::UnixEpochTicks}}; }

}  // namespace

// m_self owns only a small cell holding the manager's address. It dies with the manager, which
// makes the weak handles expire.
DailyPassManager::DailyPassManager(DailyPassServices services)
    : m_services(std::move(services)), m_self(std::make_shared<DailyPassManager* const>(this)) {}

UtcDateTime DailyPassManager::Now() const { return m_services.now ? m_services.now() : UtcDateTime{}; }

void DailyPassManager::SetRunning(std::unique_ptr<DailyPass> pass) {
  // Two owners cannot hold the same pass, so this catches clearing when none runs and raises no
  // event for it.
  if (pass.get() == m_pass.get()) return;
  m_pass = std::move(pass);
  if (m_services.statusChanged) m_services.statusChanged();
}

// LastCollectedTime stays at the epoch, which lets the first day be paid at once.
std::unique_ptr<DailyPass> DailyPassManager::FromPack(const PremiumCurrencyPackDefinition& pack) const {
  auto pass = std::make_unique<DailyPass>();
  pass->GemsPerDay = pack.NumberOfGems;
  pass->TotalDaysStartedWith = pass->DaysLeftToCollect = pack.SubscriptionDays;
  pass->CreationTime = pass->LastUpdatedTime = Now();
  return pass;
}

void DailyPassManager::NewDailyPassPurchased(const PremiumCurrencyPackDefinition& pack) {
  if (m_pass) return;
  SetRunning(FromPack(pack));
  ShowDailyGemsCollectedDialogAndTryGiveGems();
}

void DailyPassManager::ShowDailyGemsCollectedDialogAndTryGiveGems() {
  if (!m_pass) return;
  if (!TryGiveTodaysGems())
    ErrorReporting::RecordException(kGemsFailed, "Failed to give daily gems, but we showed the popup anyways.");
  if (m_services.showCollectDialog) m_services.showCollectDialog();
}

bool DailyPassManager::HasGemsToCollectToday() {
  if (!m_pass || m_pass->CollectedToday(Now())) return false;
  // With 10 days left and a last update three whole days ago, two days are lost and 8 remain.
  m_pass->UpdateMissedDays(Now());
  return m_pass->DaysLeftToCollect > 0;
}

bool DailyPassManager::TryGiveTodaysGems() {
  if (!HasGemsToCollectToday()) return false;
  // At least one day is left here, so the decrement below cannot go under zero.
  DailyPass& pass = *m_pass;
  if (m_services.creditGems) m_services.creditGems(pass.GemsPerDay);
  pass.DaysCollected = SaturatingAdd(pass.DaysCollected, 1);
  --pass.DaysLeftToCollect;
  // Moving the update time too makes the next count of missed days start from this payment.
  pass.LastCollectedTime = pass.LastUpdatedTime = Now();
  return true;
}

std::shared_ptr<SaveData_DailyPass> DailyPassManager::GetSaveDataObject() const {
  const DailyPass* pass = m_pass.get();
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

void DailyPassManager::InitFromSaveData(const std::shared_ptr<const SaveData_DailyPass>& record) {
  if (!record) return;
  auto pass = std::make_unique<DailyPass>();
  pass->GemsPerDay = record->GemsPerDay;
  pass->TotalDaysStartedWith = record->TotalDaysStartedWith;
  pass->DaysCollected = record->DaysCollected;
  pass->DaysLeftToCollect = record->DaysLeftToCollect;
  pass->CreationTime = FromTicks(record->CreationTime);
  pass->LastCollectedTime = FromTicks(record->LastCollectedTime);
  pass->LastUpdatedTime = FromTicks(record->LastUpdatedTime);
  // Absence is counted before the pass becomes the running one, so listeners to the status change
  // see the reduced days.
  pass->UpdateMissedDays(Now());
  SetRunning(std::move(pass));
}

DailyPassManager::CrmCredit DailyPassManager::CRM_CreditDailyGemPack() {
  std::shared_ptr<const PremiumCurrencyPackDefinition> pack;
  if (m_services.catalogue) {
    for (const auto& candidate : m_services.catalogue()) {
      if (candidate && candidate->IsSubscription() && candidate->SubscriptionDays == kCrmGrantDays) {
        pack = candidate;
        break;
      }
    }
  }
  if (!pack) return {};
  DailyPass* running = m_pass.get();
  if (!running) {
    SetRunning(FromPack(*pack));
  } else if (std::int64_t{running->TotalDaysStartedWith} + pack->SubscriptionDays > kMostDays - 1) {
    // A 30-day pass already lands here, since 30 + 30 is over 59. LastCollectedTime is kept, so a
    // day already paid stays paid.
    running->DaysLeftToCollect = kMostDays;
    running->TotalDaysStartedWith = kMostDays;
    running->DaysCollected = 0;
  } else {
    // Reached only by passes started with at most 29 days: 10 started and 6 left become 40 and 36,
    // with DaysCollected unchanged.
    running->DaysLeftToCollect = SaturatingAdd(running->DaysLeftToCollect, pack->SubscriptionDays);
    running->TotalDaysStartedWith = SaturatingAdd(running->TotalDaysStartedWith, pack->SubscriptionDays);
  }
  return {true, TryGiveTodaysGems()};
}

void DailyPassManager::Debug_SetDaysLeft(std::int32_t days) {
  if (m_pass) m_pass->DaysLeftToCollect = days;
}

void DailyPassManager::Debug_SetTodayAsNotCollected() {
  if (m_pass && !HasGemsToCollectToday()) m_pass->LastCollectedTime = Now() - std::chrono::days(1);
}

}  // namespace ashvale
