#include "features/daily/QVDailyChestsManager.h"

#include <utility>

#include "features/daily/DailyChestDefinition.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_VictoryChest.h"

namespace ashvale {
namespace {

QVDailyChestsServices& Slot() {
  static QVDailyChestsServices services;
  return services;
}

constexpr std::chrono::hours kNewPlayerHeadStart{5 * 24};

}  // namespace

void QVDailyChestsManager::Install(QVDailyChestsServices services) {
  Slot() = std::move(services);
  Reset();
}

void QVDailyChestsManager::Reset() {
  s_timeOfLastDailyChest = Now() - kNewPlayerHeadStart;
  s_totalDailyFreeChestsReceived = 0;
  s_hasBeenUnlockedByDP = false;
}

const QVDailyChestsServices& QVDailyChestsManager::Services() { return Slot(); }

UtcDateTime QVDailyChestsManager::Now() {
  const QVDailyChestsServices& s = Services();
  return s.now ? s.now() : UtcDateTime{};
}

void QVDailyChestsManager::OnLoad(const SaveData_PlayerData& record) {
  s_timeOfLastDailyChest = SaveData_VictoryChest::FromFileTimeUtc(record.timeOfLastDailyChest);
  s_totalDailyFreeChestsReceived = std::max<std::int32_t>(0, record.totalDailyChestsReceived);
  s_hasBeenUnlockedByDP = record.unlockedDailyChestsWithDP;
}

void QVDailyChestsManager::OnSave(SaveData_PlayerData& record) {
  record.timeOfLastDailyChest = SaveData_VictoryChest::ToFileTimeUtc(s_timeOfLastDailyChest);
  record.totalDailyChestsReceived = s_totalDailyFreeChestsReceived;
  record.unlockedDailyChestsWithDP = s_hasBeenUnlockedByDP;
}

bool QVDailyChestsManager::IsDailyChestUnlocked() { return Now() > s_timeOfLastDailyChest + dailyChestInterval; }

TimeSpan QVDailyChestsManager::GetTimeUntilDailyChestUnlocked() {
  return std::chrono::duration_cast<TimeSpan>(s_timeOfLastDailyChest + dailyChestInterval - Now());
}

double QVDailyChestsManager::GetFractionOfTimeLeft() {
  const double wait = std::chrono::duration<double>(dailyChestInterval).count();
  return 1.0 - DateTimeUtils::ToSeconds(GetTimeUntilDailyChestUnlocked()) / wait;
}

bool QVDailyChestsManager::IsDailyChestEnabled() {
  const QVDailyChestsServices& s = Services();
  return !(s.dailyStreakEnabled && s.dailyStreakEnabled());
}

std::optional<std::string> QVDailyChestsManager::GetIdOfNextDailyChest() {
  const DailyChestDefinition* next = DailyChestDefinition::GetChestDefinitionAfterDays(s_totalDailyFreeChestsReceived);
  if (next == nullptr) return std::nullopt;
  return next->ChestId;
}

void QVDailyChestsManager::ResetDailyChestTimer() {
  s_timeOfLastDailyChest = Now();
  ++s_totalDailyFreeChestsReceived;
  if (const auto& save = Services().savePlayerData) save();
}

std::optional<std::string> QVDailyChestsManager::TryClaimChest() {
  if (!IsDailyChestUnlocked()) return std::nullopt;
  const QVDailyChestsServices& s = Services();
  if (!s_hasBeenUnlockedByDP) {
    if (s.funnel) s.funnel("locked");
    if (s.showDragonPowerUnlockDialog) s.showDragonPowerUnlockDialog();
    return std::nullopt;
  }
  if (s.funnel) s.funnel("click");
  // An empty cycle gives nothing and keeps the chest waiting: the sheet's error was logged at load.
  std::optional<std::string> id = GetIdOfNextDailyChest();
  if (!id || id->empty()) return std::nullopt;
  ResetDailyChestTimer();
  if (s.chestCollected) s.chestCollected(*id);
  return id;
}

QVDailyChestsManager::Celebration QVDailyChestsManager::OnDragonPowerChanged(std::int32_t totalDragonPower) {
  if (!IsDailyChestEnabled()) return {};
  const std::int32_t threshold = DragonPowerThreshold();
  if (threshold == 0) {
    s_hasBeenUnlockedByDP = true;
    return {};
  }
  if (totalDragonPower < threshold || s_hasBeenUnlockedByDP) return {};
  s_hasBeenUnlockedByDP = true;
  if (const auto& funnel = Services().funnel) funnel("unlocked");
  return &QVDailyChestsManager::RunCelebration;
}

void QVDailyChestsManager::RunCelebration() {
  const QVDailyChestsServices& s = Services();
  if (!s.waitUntil || !s.waitSeconds) return;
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

void QVDailyChestsManager::FastForwardToNextChest() { s_timeOfLastDailyChest = Now() - dailyChestInterval; }

}  // namespace ashvale
