#pragma once

#include <cstdint>
#include <memory>

#include "save/records/SaveData_RoyalPass.h"

namespace ashvale {

class Logger;

// The season beacon's rules: its save record (tutorial step, the beacon level at which each season
// reward was claimed, the season they belong to) and the level questions of the beacon, its screens
// and the season quests. The level and the missions live in the beacon missions; this reads them
// through the season beacon's services. A static facade over the state of the season in use
// (RoyalPassEvents).
class SeasonBeaconManager {
 public:
  static constexpr std::int32_t StartingLevelForMigratingUsers = 3;

  // Fills the season quests' reward tiers and the record's save; the royal pass manager runs it once
  // at its set-up.
  static void Setup();

  static SaveData_RoyalPassBeaconProgress& Data();
  static void ReloadFromSave();
  static bool IsPlayerInTest();
  static std::int32_t BeaconLevel();
  static bool IsTutorialStarted();
  static bool IsTutorialCompleted();
  static SeasonBeaconTutorialSteps CurrentTutorialStep();
  static bool PointingArrowEnabled();
  static void ChangeTutorialPhase(SeasonBeaconTutorialSteps step);
  static bool IsMissionRewardClaimable();
  static bool IsMaxLevelReached();
  static std::int32_t GetRequiredMissionProgressToNextLevel();
  static std::int32_t GetRequiredDragonPowerToNextLevel();
  static bool IsReadyToUpgrade(std::int32_t progressOffset);
  static void ClaimReward(bool freeReward, std::int32_t rewardId);
  static std::int32_t GetRewardClaimLevel(bool freeReward, std::int32_t rewardId);
  static std::int32_t GetLevelFor(bool freeReward, std::int32_t rewardId, std::int32_t clamp);
  static void SyncSeason();

  static Logger& _log();

 private:
  static void Save();
};

}  // namespace ashvale
