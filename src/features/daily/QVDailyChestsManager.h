#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/ContextSlot.h"
#include "core/DateTimeUtils.h"

namespace ashvale {

class SaveData_PlayerData;

// What the daily chests ask of the game. Each unset service answers as a game without it (no
// clock: the epoch; no streak; threshold 25; nothing saved, sent or shown).
struct QVDailyChestsServices {
  // The device's UTC clock (the saved chest time is on it).
  std::function<UtcDateTime()> now;
  // The daily streak feature is on (it takes the chests' place).
  std::function<bool()> dailyStreakEnabled;
  // DailyChestDPThreshold of the camp experiment record; 0 means no threshold.
  std::function<std::int32_t()> dragonPowerThreshold;
  // Saves the player data at once.
  std::function<void()> savePlayerData;
  // The beacon funnel event "daily_chest" with the step ("click", "locked", "unlocked").
  std::function<void(const std::string& step)> funnel;
  // The reward chest event of a chest given ("loyalty", "collected").
  std::function<void(const std::string& chestId)> chestCollected;
  // The dragon-power unlock dialog that explains the requirement.
  std::function<void()> showDragonPowerUnlockDialog;
  // The celebration: the simulation runs and the level's UI exists; run after that many seconds of
  // game time or once the condition holds (both give up when the scene changes); the banner.
  std::function<bool()> bannerCanShow;
  std::function<void(float seconds, std::function<void()>)> waitSeconds;
  std::function<void(std::function<bool()> condition, std::function<void()>)> waitUntil;
  std::function<void()> showCongratsBanner;
};

// The free chest on the camp's plinth, once every 23 hours, for a camp that reached a small dragon
// power; off while the daily streak is on. It keeps the time of the last chest, the chests received
// (they index the chest cycle) and the unlock by dragon power, all in the player data. The calls reach
// the instance of the game context in use, else the process one (ContextSlot). Main thread only.
class QVDailyChestsManager {
 public:
  static QVDailyChestsManager& Current() { return ContextSlot<QVDailyChestsManager>::Current(); }
  // A process start: the last chest 5 days before now, none received, locked.
  QVDailyChestsManager() : QVDailyChestsManager(QVDailyChestsServices{}) {}
  explicit QVDailyChestsManager(QVDailyChestsServices services);
  QVDailyChestsManager(const QVDailyChestsManager&) = delete;
  QVDailyChestsManager& operator=(const QVDailyChestsManager&) = delete;

  static constexpr std::chrono::hours dailyChestInterval{23};
  static constexpr const char* kLevelFile = "Levels/Level_Home_PlinthOnly";
  static constexpr std::int32_t kDefaultDragonPowerThreshold = 25;

  using Celebration = std::function<void()>;

  // The services of the manager in use, which starts again as at a process start.
  static void Install(QVDailyChestsServices services);

  static void OnLoad(const SaveData_PlayerData& record);
  static void OnSave(SaveData_PlayerData& record);

  // The next chest is ready (now is past the last chest plus 23 hours); not the dragon-power unlock.
  static bool IsDailyChestUnlocked();
  // The last chest plus 23 hours minus now (negative once ready).
  static TimeSpan GetTimeUntilDailyChestUnlocked();
  // The elapsed share of the wait, above 1 once ready.
  static double GetFractionOfTimeLeft();
  // The daily streak is not on.
  static bool IsDailyChestEnabled();
  static bool IsUnlockedByDP() { return Current().m_hasBeenUnlockedByDP; }
  static std::int32_t GetTotalChestsCollected() { return Current().m_totalDailyFreeChestsReceived; }
  // The chest the next claim gives; none with an empty cycle.
  static std::optional<std::string> GetIdOfNextDailyChest();
  // The timer starts again now, one chest more, and the player data is saved at once.
  static void ResetDailyChestTimer();

  // The plinth's tap: the chest template to create, or none (not ready; locked, which explains the
  // requirement; no chest in the cycle).
  static std::optional<std::string> TryClaimChest();
  // The camp's dragon power changed, or the camp finished loading: unlocks at the threshold and
  // answers the celebration to run (once), or none. The daily quest runs it after its own
  // celebration, or at once when it has none.
  static Celebration OnDragonPowerChanged(std::int32_t totalDragonPower);
  static Celebration OnCampLoaded(std::int32_t totalDragonPower) { return OnDragonPowerChanged(totalDragonPower); }
  // The celebration banner: after the simulation runs and the level's UI exists, 1 s more.
  static void RunCelebration();

  // The threshold in force (DailyChestDPThreshold).
  static std::int32_t DragonPowerThreshold();
  // The daily-reward map the camp merges while the chests may show ("Levels/Level_Home_PlinthOnly"
  // when the streak is off and retention chests are on), else none.
  static std::optional<std::string> GetDailyRewardLevelFile(bool retentionChestsEnabled);

  // Developer cheats.
  static void ResetDPUnlockState() { Current().m_hasBeenUnlockedByDP = false; }
  static void FastForwardToNextChest();

  static UtcDateTime TimeOfLastDailyChest() { return Current().m_timeOfLastDailyChest; }

 private:
  static UtcDateTime Now();
  static const QVDailyChestsServices& Services();
  // Back to a process start on this instance's clock.
  void StartOver();

  QVDailyChestsServices m_services;
  UtcDateTime m_timeOfLastDailyChest{};
  std::int32_t m_totalDailyFreeChestsReceived = 0;
  bool m_hasBeenUnlockedByDP = false;
};

}  // namespace ashvale
