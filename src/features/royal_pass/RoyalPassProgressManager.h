#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ashvale {

class Logger;
class SaveData_RoyalPassProgress;

// A game action as the season counts it: its type, whether it has an object and the object's
// categories.
struct SeasonCountedAction {
  std::int32_t type = 0;
  bool hasObject = false;
  std::function<bool(std::int32_t category)> hasCategory;
  std::int32_t count = 1;
};

// The player's progress through the current season, in the "RoyalPass" file: the active quest, the
// completed quests, the claimed rewards and the gold pass. It matches the saved progress to every
// config, assigns the quests as they unlock, counts game actions, completes quests and grants the
// claimed rewards. A static facade over the state of the season in use (RoyalPassEvents). Main thread
// only.
class RoyalPassProgressManager {
 public:
  enum class MigrationResult : std::int32_t {
    NONE = 0,
    NEW_SEASON = 1,
    FIRST_TIME_SEASON = 2,
    CONTINUE_SEASON = 3,
    END_SEASON = 4,
    NO_SEASON = 5,
    ERROR = 6,
  };
  static const char* MigrationResultName(MigrationResult result);

  // Subscribes to the season's notices; the royal pass manager runs it once at its set-up.
  static void Setup();

  static void LoadProgress();
  static void ClearProgress();
  static void SaveProgress();
  // The record and the essential files in one save set (after a grant or a charge).
  static void SaveProgressWithEssentials();
  // Counted actions mark the progress for a save; the game saves it once at the end of the frame.
  static void SaveIfDirty();
  static bool IsDirty();
  static bool HasAnyProgress();
  static bool HasGoldPass();
  static std::int32_t GetActiveQuestId();
  static std::int32_t GetActiveQuestProgress();
  static std::int32_t GetActiveQuestTarget();
  static float GetActiveQuestProgressPercentage();
  static std::vector<std::int32_t> GetCompletedQuestIds();
  static const std::vector<std::int32_t>& GetClaimedRewardQuestIds(bool isGold);
  static bool IsQuestCompleted(std::int32_t questId);
  static bool IsRewardClaimed(std::int32_t questId, bool isGold);
  static bool DidCompleteAllQuests();
  static std::int32_t GetLastCompletedQuestId();
  static std::optional<std::string> GetSavedSeasonId();
  // Unix seconds; the latest representable second without progress.
  static std::int64_t GetSavedSeasonEndDate();
  static std::int64_t GetNextQuestUnlockDate();
  static bool IsOfflineProgressAllowed(std::int32_t questId);
  // The loaded record (none without one), for readers.
  static const SaveData_RoyalPassProgress* Record();

  static void OnConfigLoaded();
  static MigrationResult MigrateProgress();
  static void StartQuest(std::int32_t questId);
  static void TryAssignQuest();
  static void UpdateQuestProgress(std::int32_t questId, std::int32_t delta);
  static void CompleteQuest(std::int32_t questId);
  static void FastFinishQuest(std::int32_t questId);
  static void UpgradeToGold();
  static bool ClaimReward(std::int32_t questId, bool isGold);
  static bool TrySendSeasonOverAnalytics(bool saveResult);

  static void HandleGoalAction(const SeasonCountedAction& action);
  static void HandleSeasonStarted(const std::string& seasonId);
  static void HandleSeasonEnded(const std::string& seasonId);
  static void HandleDragonPowerChanged();

  static bool IsQuestUnlockCheckRunning();
  static Logger& _log();

 private:
  static void ScheduleQuestUnlockCheck();
  static void StopQuestUnlockCheck();
  static void QuestUnlockTick(std::int32_t questId);
  static void SendQuestProgress(std::int32_t questId, float progress);
  static void ResetActive();
};

}  // namespace ashvale
