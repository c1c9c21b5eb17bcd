#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/UberDictionary.h"
#include "save/records/SaveData_DailyStreak.h"

namespace ashvale {

class DailyStreakPlinth;
class ExcelTextDataObject;
class Logger;
class MatchObjectDefinition;

// What the daily streak asks of the game: its sheets, the object definitions, the synchronised
// clock, the camp's dragon power, the game-wide experiment record, saving the player file, the
// funnel event and the camp's reward spawn. Unset services answer none, 0 or do nothing.
struct DailyStreakServices {
  std::function<std::shared_ptr<const ExcelTextDataObject>(std::string_view name)> sheet;
  std::function<std::shared_ptr<MatchObjectDefinition>(const std::string& name)> findDefinition;
  // Seconds of the synchronised local clock: a multiple of 86400 is a local midnight.
  std::function<std::int64_t()> now;
  std::function<std::int32_t()> campDragonPower;
  // The "av_daily_streak" record of the game-wide experiment configuration; none when absent.
  std::function<std::shared_ptr<DailyStreakExperimentData>()> gameWideRecord;
  std::function<void()> savePlayerFile;
  std::function<void(const std::map<std::string, std::string>& fields)> funnel;
  // Adds / removes the dragon-power listener of the camp flows.
  std::function<void()> subscribe;
  std::function<void()> unsubscribe;
};

// What the streak's camp flows ask of the game: the three dialogs, the daily chests' unlock, the
// wallet, sounds, analytics and the unlock celebration. Unset services do nothing or answer false.
struct DailyStreakCampServices {
  struct Calendar {
    bool showIntro = false;
    bool showCelebration = false;
    // Runs each time the calendar hides.
    std::function<void()> onClosed;
  };
  // Queues the calendar behind other dialogs.
  std::function<void(Calendar calendar)> queueCalendar;
  // Queues the lost-streak question; each callback runs before the dialog hides.
  std::function<void(std::function<void()> loseIt, std::function<void()> keepIt)> queueLostDialog;
  // Stacks the dragon-power-to-unlock hint with the power the streak needs.
  std::function<void(std::int32_t dragonPowerRequired)> stackDragonPowerDialog;
  std::function<bool()> chestsUnlockedByDP;
  std::function<bool()> canMakePurchase;
  std::function<bool(std::int32_t gems)> canAffordGems;
  // Takes the gems with the spend event; false when nothing was taken.
  std::function<bool(std::int32_t gems)> chargeGems;
  std::function<void()> notEnoughGems;
  // A clip or, for a "SFX_Bundle_" name, a random clip of that bundle.
  std::function<void(std::string_view sound)> playSound;
  std::function<void(std::string_view type)> unlockEvent;
  std::function<void()> tutorialStep;
  std::function<bool()> inHomeCamp;
  // Waits for the camp's HUD, then the banner and the camera's glide to the plinth.
  std::function<void()> celebrateUnlock;
};

// The daily streak: its sheets and experiment record, the state by local day, the active group,
// milestone and day, collecting, missed days and the unlock by dragon power.
class DailyStreakManager {
 public:
  enum class State : int { Unset = 0, Disabled = 1, Locked = 2, Cooldown = 3, ReadyToCollect = 4, Expired = 5 };
  enum class DayState : int { Unset = 0, Completed = 1, InProgress = 2, ReadyToCollect = 3, Future = 4 };

  static constexpr std::string_view k_BucketDataFileName = "_Data_DailyStreak_Buckets";
  static constexpr std::string_view k_MilestonesDataFileName = "_Data_DailyStreak_Milestones";
  static constexpr std::string_view k_GroupsDataFileName = "_Data_DailyStreak_Groups";
  static constexpr std::string_view k_FlamesDataFileName = "_Data_DailyStreak_Flames";
  static constexpr std::string_view k_DefaultGemCostDataFileName = "_Data_DailyStreak_GemCost_Flat";
  static constexpr std::string_view k_DefaultBucketId = "bucket_01";
  static constexpr std::string_view k_DefaultIntroGroupId = "Group_Intro_Conservative";
  static constexpr std::int64_t kSecondsPerDay = 86400;

  struct DailyStreakMilestone;

  struct BucketConfig {
    std::string Id;
    std::string DaysDatasetFileName;
    std::int32_t DPThreshold = 0;
  };
  struct GemCostConfig {
    std::int32_t DayIndex = 0;
    std::int32_t GemCost = 0;
  };
  struct FlameConfig {
    std::string Prefab;
    std::int32_t EligibleDay = 0;
  };
  struct DailyStreakDay {
    std::string Id;
    std::shared_ptr<MatchObjectDefinition> RewardDefinition;
    std::int32_t RewardAmount = 0;
    bool RewardIsUnique = false;
    bool ShowPedestalInModal = false;
    DailyStreakMilestone* Milestone = nullptr;
  };
  struct DailyStreakMilestone {
    std::string Id;
    std::vector<std::string> DayIds;
    std::vector<std::shared_ptr<DailyStreakDay>> Days;
    bool IsCompleted = false;
    std::string LoadedBucketId;

    // True when completed, or when every day has an achieved entry in the record (then marked).
    bool CheckComplete(SaveData_DailyStreak* record);
    void ResetMilestoneProgress(SaveData_DailyStreak* record);
    std::optional<std::string> GetMilestoneRewardPrefab() const;
  };
  using MilestonePtr = std::shared_ptr<DailyStreakMilestone>;
  struct DailyStreakMilestoneGroup {
    std::string Id;
    std::vector<MilestonePtr> Milestones;
    bool IsIntroGroup = false;
  };
  using DayTable = UberDictionary<std::string, std::shared_ptr<DailyStreakDay>>;

  explicit DailyStreakManager(DailyStreakServices services);
  ~DailyStreakManager();
  DailyStreakManager(const DailyStreakManager&) = delete;
  DailyStreakManager& operator=(const DailyStreakManager&) = delete;

  // Start-up: the experiment record, then PostInit (also when the record cannot be had).
  void Init();
  void OnSuccessFromServer(std::shared_ptr<DailyStreakExperimentData> record);
  void PostInit();
  void LoadConfig();
  void LoadGemCostConfig();
  void ReloadFromSave();

  // The player data's part.
  void OnLoad(const std::optional<QVSyncObject>& saved);
  QVSyncObject OnSave();
  SaveData_DailyStreak GetSaveDataObject();
  void Save();

  void Subscribe();
  void UnSubscribe();
  void InitExperimentData();
  void OnVireqGameWideExperimentsLoaded();
  void InitSaveData();
  void PopulateDailyStreakDaysForMilestones();
  void LoadDayConfigsIntoMilestone(DailyStreakMilestone& milestone);

  void RefreshState();
  State CurrentState() const { return _state; }
  bool IsFeatureEnabled() const;
  bool IsReadyToCollect() const { return _state == State::ReadyToCollect; }
  bool IsExpired() const { return _state == State::Expired; }
  bool IsDPUnlocked() const { return SaveData && SaveData->IsUnlockedDP; }
  std::int32_t GetDPUnlockThreshold() const;
  std::shared_ptr<DailyStreakExperimentData> ExperimentData() const;
  std::int32_t GetGlobalStreak() const { return SaveData ? SaveData->GlobalStreak : 0; }
  std::int64_t GetSecondsRemainingToNextLogin() const;
  std::int64_t GetSecondsRemainingToExpirationTime() const;
  std::int64_t GetSecondsRemainingInState() const;
  float GetExpirationTimeProgressPercent() const;
  // The time left in the state, three sections, no leading zeros ("5h 3m 2s").
  std::string GetSecondsRemainingDisplayString() const;
  void OnTimerExpired();
  void ForceReadyToCollectState();

  const std::vector<MilestonePtr>* GetActiveMilestoneGroup();
  DailyStreakMilestone* GetActiveMilestone();
  std::shared_ptr<DailyStreakDay> GetActiveDay();
  DayState GetDayState(const DailyStreakDay& day);
  std::int32_t GetDayIndexInMilestone(const DailyStreakDay* day) const;
  std::int32_t GetDaysLeftInMilestone(const DailyStreakDay* day) const;
  std::int32_t GetCompletedDaysCountInGroup();
  std::int32_t GetTotalDaysInGroup();
  std::int32_t GetGemCostForDay();
  std::optional<BucketConfig> GetQualifyingBucket() const;
  const BucketConfig* GetBucketById(const std::string& id) const;
  const DayTable* GetDaysDataset(const std::string& bucketId) const;
  std::string GetNextGroupId() const;
  std::string GetFlamePrefab();
  std::optional<std::string> GetFlamePrefabFromConfig() const;
  std::int32_t GetDaysMissed() const;
  void MarkNewMilestoneAnimationSeen();
  // The day's record entry (the first of its id), none without one.
  SaveData_DailyStreak_Day* DaySaveState(const DailyStreakDay& day);

  void CollectDayReward();
  void OnMilestoneCompleted();
  bool IsActiveGroupComplete();
  void OnMilestoneGroupCompleted();
  void OnLoginMissedDayResetStreak();
  void OnLoginMissedDayPayed();
  bool TryCheckDPUnlock();
  void OnUnlockedByDP();
  void SendFunnelEvent(const std::string& step, bool streakActive, bool claimed, std::int32_t daysMissed);

  // The camp: entry, the plinth's tap, the calendar and its closing, the missed-day question, the
  // unlock celebration on more dragon power.
  void SetCampServices(DailyStreakCampServices services) { m_camp = std::move(services); }
  void OnEnterCamp();
  void OnDailyStreakPlinthTapped();
  void ShowCalendarPopup();
  void ShowMissedDayPopup();
  void OnModalClosed();
  void OnDragonPowerChanged();
  void LogDebugInfoOnEnterCamp();
  DailyStreakPlinth* Plinth() const { return m_plinth; }
  void SetPlinth(DailyStreakPlinth* plinth) { m_plinth = plinth; }

  // Listeners by id; a raise calls those present when it starts that are still present.
  class Listeners {
   public:
    int Add(std::function<void()> listener) {
      m_listeners.emplace_back(++m_lastId, std::move(listener));
      return m_lastId;
    }
    void Remove(int id) { std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; }); }
    explicit operator bool() const { return !m_listeners.empty(); }
    void operator()() const {
      std::vector<int> ids;
      for (const auto& entry : m_listeners) ids.push_back(entry.first);
      for (const int id : ids)
        for (const auto& entry : m_listeners)
          if (entry.first == id) {
            const std::function<void()> call = entry.second;
            if (call) call();
            break;
          }
    }

   private:
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_lastId = 0;
  };
  // Raised when the state changes and after the experiments-loaded handler / at the unlock.
  Listeners OnDailyStreakStateChange;
  Listeners OnDPUnlocked;
  // Raised after the camp's dragon power grew (the plinth's unlock bar follows it).
  Listeners OnCampDragonPowerChanged;
  // The camp's spawn of a collected day's reward (the camp flows fill it).
  std::function<void(const DailyStreakDay& day)> SpawnDailyReward;

  static Logger& _log();
  static const char* StateName(State state);

  std::shared_ptr<SaveData_DailyStreak> SaveData;

  // Configuration tables.
  UberDictionary<std::string, DayTable> dayConfigCache;
  UberDictionary<std::string, MilestonePtr> milestoneConfigCache;
  std::vector<BucketConfig> buckets;
  std::vector<GemCostConfig> gemCostPerDay;
  std::string _loadedGemCostConfig;
  // Groups in sheet order (lookups by id scan it).
  std::vector<DailyStreakMilestoneGroup> MilestoneGroups;
  std::vector<FlameConfig> _flameConfigs;
  bool _isConfigInitialized = false;
  bool _isSaveDataInitialized = false;

 private:
  const DailyStreakMilestoneGroup* FindGroup(const std::string& id) const;
  std::int64_t Now() const;
  std::int64_t DayStartOfLastLogin() const;
  void LoadDayTable(const std::string& bucketId, const ExcelTextDataObject& sheet);
  // An expired streak at camp entry or tap: false when the missed-day question was asked (the flow
  // stops there); at a milestone's first day nothing is lost and the day is made ready.
  bool ResolveExpired();
  void PlaySound(std::string_view sound) const;
  // Runs the manager's operation while this manager still exists.
  std::function<void()> WhileAlive(void (DailyStreakManager::*operation)());

  DailyStreakServices m_services;
  DailyStreakCampServices m_camp;
  DailyStreakPlinth* m_plinth = nullptr;
  State _state = State::Unset;
  // Placeholder returned for an unknown active group.
  std::vector<MilestonePtr> m_placeholderGroup;
  // Answers of the record's fetch after this manager is gone are dropped.
  std::shared_ptr<DailyStreakManager*> m_alive;
};

}  // namespace ashvale
