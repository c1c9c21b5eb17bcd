/*
 * Decides when the free chest can be claimed, which one it is and what a claim records, from three
 * values: the time of the last chest, the count received and the dragon-power flag. The static
 * calls look up the manager in use and reach the clock, the saving and the dialogs through its
 * services. A tap checks the time, then the flag, then the cycle, and only then restarts the timer
 * and saves. OnLoad and OnSave carry the three values from and to the player record.
 */
#include "features/daily/QVDailyChestsManager.h"

#include <utility>

#include "features/daily/DailyChestDefinition.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_VictoryChest.h"

namespace ashvale {
namespace {

constexpr std::chrono::hours kNewPlayerHeadStart{5 * 24};

}  // namespace

QVDailyChestsManager::QVDailyChestsManager(QVDailyChestsServices services) : m_services(std::move(services)) {
  StartOver();
}

void QVDailyChestsManager::Install(QVDailyChestsServices services) {
  QVDailyChestsManager& manager = Current();
  manager.m_services = std::move(services);
  manager.StartOver();
}

void QVDailyChestsManager::StartOver() {
  // Reads this instance's own clock, not that of the manager in use, because the constructor calls
  // this on an object that need not be that one. The head start of 120 hours exceeds the 23-hour
  // wait, so a new player's first chest is 97 hours overdue at once.
  m_timeOfLastDailyChest = (m_services.now ? m_services.now() : UtcDateTime{}) - kNewPlayerHeadStart;
  m_totalDailyFreeChestsReceived = 0;
  m_hasBeenUnlockedByDP = false;
}

const QVDailyChestsServices& QVDailyChestsManager::Services() { return Current().m_services; }

UtcDateTime QVDailyChestsManager::Now() {
  const QVDailyChestsServices& s = Services();
  return s.now ? s.now() : UtcDateTime{};
}

void QVDailyChestsManager::OnLoad(const SaveData_PlayerData& record) {
  QVDailyChestsManager& manager = Current();
  manager.m_timeOfLastDailyChest = SaveData_VictoryChest::FromFileTimeUtc(record.timeOfLastDailyChest);
  // The count indexes the chest cycle, so a negative saved value becomes 0.
  manager.m_totalDailyFreeChestsReceived = std::max<std::int32_t>(0, record.totalDailyChestsReceived);
  manager.m_hasBeenUnlockedByDP = record.unlockedDailyChestsWithDP;
}

void QVDailyChestsManager::OnSave(SaveData_PlayerData& record) {
  const QVDailyChestsManager& manager = Current();
  record.timeOfLastDailyChest = SaveData_VictoryChest::ToFileTimeUtc(manager.m_timeOfLastDailyChest);
  record.totalDailyChestsReceived = manager.m_totalDailyFreeChestsReceived;
  record.unlockedDailyChestsWithDP = manager.m_hasBeenUnlockedByDP;
}

// The comparison is strict: at exactly 23 hours the time left is zero and the chest is not ready
// yet.
bool QVDailyChestsManager::IsDailyChestUnlocked() {
  return Now() > Current().m_timeOfLastDailyChest + dailyChestInterval;
}

TimeSpan QVDailyChestsManager::GetTimeUntilDailyChestUnlocked() {
  return std::chrono::duration_cast<TimeSpan>(Current().m_timeOfLastDailyChest + dailyChestInterval - Now());
}

double QVDailyChestsManager::GetFractionOfTimeLeft() {
  const double wait = std::chrono::duration<double>(dailyChestInterval).count();
  // With 5.75 of the 23 hours left this gives 1 - 0.25 = 0.75, so the value grows as the wait
  // passes.
  return 1.0 - DateTimeUtils::ToSeconds(GetTimeUntilDailyChestUnlocked()) / wait;
}

bool QVDailyChestsManager::IsDailyChestEnabled() {
  const QVDailyChestsServices& s = Services();
  return !(s.dailyStreakEnabled && s.dailyStreakEnabled());
}

std::optional<std::string> QVDailyChestsManager::GetIdOfNextDailyChest() {
  const DailyChestDefinition* next =
      DailyChestDefinition::GetChestDefinitionAfterDays(Current().m_totalDailyFreeChestsReceived);
  if (next == nullptr) return std::nullopt;
  return next->ChestId;
}

void QVDailyChestsManager::ResetDailyChestTimer() {
  QVDailyChestsManager& manager = Current();
  manager.m_timeOfLastDailyChest = Now();
  ++manager.m_totalDailyFreeChestsReceived;
  if (const auto& save = Services().savePlayerData) save();
}

std::optional<std::string> QVDailyChestsManager::TryClaimChest() {
  if (!IsDailyChestUnlocked()) return std::nullopt;
  const QVDailyChestsServices& s = Services();
  if (!Current().m_hasBeenUnlockedByDP) {
    if (s.funnel) s.funnel("locked");
    if (s.showDragonPowerUnlockDialog) s.showDragonPowerUnlockDialog();
    return std::nullopt;
  }
  if (s.funnel) s.funnel("click");
  // An empty cycle gives nothing and keeps the chest waiting: the sheet's error was logged at load.
  std::optional<std::string> id = GetIdOfNextDailyChest();
  if (!id || id->empty()) return std::nullopt;
  // The id is read before this call because the call raises the count that selects it; a lookup
  // afterwards would use the next count.
  ResetDailyChestTimer();
  if (s.chestCollected) s.chestCollected(*id);
  return id;
}

QVDailyChestsManager::Celebration QVDailyChestsManager::OnDragonPowerChanged(std::int32_t totalDragonPower) {
  if (!IsDailyChestEnabled()) return {};
  const std::int32_t threshold = DragonPowerThreshold();
  bool& unlocked = Current().m_hasBeenUnlockedByDP;
  // A threshold of 0 unlocks without the funnel event and without a celebration.
  if (threshold == 0) {
    unlocked = true;
    return {};
  }
  // With a threshold of 25, a total of 24 gives an empty function, the first total of 25 or more
  // unlocks and celebrates, and calls while the flag holds are empty again. Callers must test the
  // result before running it.
  if (totalDragonPower < threshold || unlocked) return {};
  unlocked = true;
  if (const auto& funnel = Services().funnel) funnel("unlocked");
  return &QVDailyChestsManager::RunCelebration;
}

void QVDailyChestsManager::RunCelebration() {
  const QVDailyChestsServices& s = Services();
  if (!s.waitUntil || !s.waitSeconds) return;
  // The callbacks capture nothing and look up the services when they run, so no reference into a
  // manager is held across the wait.
  s.waitUntil([] { return Services().bannerCanShow && Services().bannerCanShow(); },
              [] {
                Services().waitSeconds(1.0f, [] {
                  if (const auto& banner = Services().showCongratsBanner) banner();
                });
              });
}

std::int32_t QVDailyChestsManager::DragonPowerThreshold() {
  const auto& threshold = Services().dragonPowerThreshold;
  return threshold ? threshold() : kDefaultDragonPowerThreshold;
}

std::optional<std::string> QVDailyChestsManager::GetDailyRewardLevelFile(bool retentionChestsEnabled) {
  if (!retentionChestsEnabled || !IsDailyChestEnabled()) return std::nullopt;
  return std::string(kLevelFile);
}

void QVDailyChestsManager::FastForwardToNextChest() { Current().m_timeOfLastDailyChest = Now() - dailyChestInterval; }

}  // namespace ashvale
