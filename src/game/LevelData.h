#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/EventTypeID.h"
#include "board/data/FogGroupID.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelRowData.h"
#include "core/RangeI.h"
#include "core/UberDictionary.h"
#include "game/ChallengeLevelData.h"
#include "game/Goal.h"
#include "game/LevelDataHooks.h"
#include "game/WindLoot.h"
#include "save/records/SaveData_HomeStats.h"
#include "save/records/SaveData_LevelStats.h"

namespace ashvale {

class EnemyScenarioDefinition;

// One level, camp, event level or dragon-house level: the static description from its row of the
// level sheet "_Data_Levels", the goals attached to it by the goal loader and the player's progress
// on it (the "<level id>_stats" record and, for camps and dragon-house levels, "_homeStats").
// Built by the level table (LevelDataManager) and kept for the life of the process. Main thread only.
class LevelData {
 public:
  // The tuning values shared by all levels, written once by the global-variables load
  // (Globals::Init); empty or 0 until then.
  static inline float k_goodTimeMultForDefaultBestTime = 0.0f;
  static inline std::optional<std::string> k_levelProgressReward2;
  static inline std::optional<std::string> k_levelProgressReward3;
  static inline std::int32_t k_baseWinsToReward1 = 0;
  static inline std::int32_t k_baseWinsToReward2 = 0;
  static inline std::int32_t k_baseWinsToReward3 = 0;
  static inline std::int32_t k_winRequirementIncrement = 0;
  static inline std::optional<RangeI> k_countRangePerNormalFreeItem;
  static inline float k_chanceOfFreeEggChest = 0.0f;
  static inline float k_chanceOfFreeEggVaultInsteadOfChest = 0.0f;

  // On a 4:3 screen the camera starts at the 4:3 zoom when it is above 0, else at the start zoom
  // times this.
  static constexpr float StartZoomMultiplierIf4x3 = 1.267f;
  // Without progress rewards no number of wins earns one.
  static constexpr std::int32_t k_noProgressRewardWins = 2147483647;
  // The time limit of a level without challenge data.
  static constexpr float k_defaultChallengeTimeLimit = 600.0f;
  static constexpr std::size_t k_maxLevelIdLength = 64;

  // Level ids name save files and map resources, and a re-run event's ids come from the server: an
  // id is 1 to 64 ASCII letters, digits, '_', ' ' or '-'.
  static bool IsValidLevelId(std::string_view levelId);
  // Reports a refused id (cut and made printable) with the error name and the two ids as keys.
  static void ReportInvalidLevelId(std::string_view where, std::string_view levelId, std::string_view baseLevelId);

  using GoalPtr = std::shared_ptr<Goal>;
  using GoalList = std::vector<GoalPtr>;

  // Progress.
  std::int32_t MaxStarsAchieved = 0;
  std::int32_t HighScore = 0;
  std::int32_t TimesWon = 0;
  std::int32_t TimesWonSinceLastReward = 0;
  std::int32_t NumProgressRewardsCollected = 0;
  std::int32_t TimesLost = 0;
  float BestTime = -1.0f;
  bool IsSecret = false;
  bool IsTest = false;
  std::optional<SaveData_HomeStats> HomeStats;
  std::int32_t TimesExitedWithoutEnd = 0;

  // Goals, attached by the goal loader.
  std::unique_ptr<UberDictionary<std::string, GoalPtr>> AllGoalsIDMap;
  GoalList ActiveStarGoals;
  std::unique_ptr<UberDictionary<GoalChainID, GoalList>> ChainGoals;
  UberDictionary<FogGroupID, GoalPtr> FogGoals{"FogGoals", "LevelData"};

  // The sheet row.
  std::string LevelID;
  std::int32_t MapVersion = -1;
  std::string LevelChainNumber;
  std::string m_locKey_levelBanner;
  std::string m_locKey_nameOnMapOverride;
  std::string LevelCompletion_PrefabName;
  std::int32_t LevelCompletion_PrefabAmount = 0;
  std::shared_ptr<const EnemyScenarioDefinition> EnemyScenario;
  std::optional<WindLoot> WindLootData;
  // The goal reward template, by name; none when the row names none.
  std::optional<std::string> _goalRewardPrefabRef;
  std::optional<std::array<std::string, 3>> TimedChests_BasicSize;
  std::optional<std::array<std::string, 3>> TimedChests_BigSize;
  std::string LevelLootPrefix;
  bool IsAHomeArea = false;
  std::int32_t EventType = 0;
  bool Saves = true;
  bool StartsVisible = false;
  float TimeTarget_Good = 0.0f;
  float TimeTarget_Great = 0.0f;
  float TimeTarget_Epic = 0.0f;
  std::int32_t ScoreTarget_Good = 0;
  std::int32_t ScoreTarget_Great = 0;
  std::int32_t ScoreTarget_Epic = 0;
  std::int32_t EnergyCost = 0;
  std::shared_ptr<MatchObjectDefinition> FreeRewardEgg;
  std::shared_ptr<MatchObjectDefinition> RareRewardEgg;
  std::shared_ptr<MatchObjectDefinition> FreeReward_Chance1;
  std::shared_ptr<MatchObjectDefinition> FreeReward_Chance2;
  std::shared_ptr<MatchObjectDefinition> PremiumReward;
  float PremiumRewardChance = 0.0f;
  std::shared_ptr<MatchObjectDefinition> FreeCoin1;
  std::optional<RangeI> FreeCoin_CountRange;
  bool CreationLootDisabled = false;
  std::shared_ptr<MatchObjectDefinition> EliteReward_Nest;
  std::shared_ptr<MatchObjectDefinition> ExaltedReward_Nest;
  std::int32_t LevelCompleteSoundIndex = 1;
  std::int32_t MaxFreeLoot = 0;
  std::string TomeTipID;
  bool ShowArrowOnTomeTip = false;
  std::string LevelStartTipID;
  std::string LevelProgressReward1;
  std::int32_t MusicTrackIndex = 0;
  // x, y, zoom.
  std::array<float, 3> StartCameraVars{};
  float StartZoom4x3Override = 0.0f;
  bool HasStartCameraVars = false;
  std::optional<std::vector<std::string>> m_levelUnlockIDs;
  // Linked by PostLoadProcess; the table owns the levels and unlinks a level it removes.
  std::vector<LevelData*> Children;
  std::vector<LevelData*> Parents;
  bool IsChallenge = false;
  std::optional<ChallengeLevelData> ChallengeData_Version1;
  std::optional<std::array<ChallengeLevelData, 3>> ChallengeData;
  float ChallengeTimeLimitSecondsPurchase = 60.0f;
  std::optional<std::vector<std::string>> ShopTags;
  std::string ZomblinTowerID;
  std::string RewardPrefabNameEarned;

  // Builds the level from its sheet row, then loads its progress and camp statistics. The hooks are
  // the level table's, which outlive its levels; the level keeps them and asks them for its enemy
  // scenario, its saved records and its sound.
  LevelData(const ExcelRowData& row, const LevelDataHooks& hooks);
  LevelData(const LevelData&) = delete;
  LevelData& operator=(const LevelData&) = delete;
  ~LevelData();

  // Progress: the "_stats" record of the level id, or zero progress without one (or for an id
  // that is refused).
  void LoadSaveFileData();
  void NoSaveFile_SetDefaults();
  void InitWithSaveFileData(const SaveData_LevelStats& record);
  SaveData_LevelStats GetSaveDataObject() const;
  // Camps and dragon-house levels: the "_homeStats" record; one with dragon power 0 counts as none.
  void TryLoadHomeStats();
  // Links the levels of the unlock list that the table holds (levelById finds them) as children
  // (and this level as their parent); ids the table lacks are skipped.
  void PostLoadProcess(const std::function<LevelData*(const std::string& levelId)>& levelById);
  // Takes this level out of its children's Parents and its parents' Children.
  void Unlink();

  // Kinds.
  bool IsEventLevel() const { return EventType == 1 || EventType == 2; }
  bool IsEventLevel_Type1_ResourceCollection() const { return EventType == 1; }
  bool IsEventLevel_Type2_ScorePuzzle() const { return EventType == 2; }
  bool IsDragonHouseLevel() const { return EventType == 3; }
  bool IsALevel() const { return !IsAHomeArea; }
  bool CanContainDustBunnies() const { return IsAHomeArea || EventType == 3; }
  bool SupportsChainGoals() const { return IsAHomeArea || (EventType >= 1 && EventType <= 3); }
  bool GoalsCountTowardsTotalPossibleStars() const { return EventType != 3; }
  bool HasEnemyScenario() const { return EnemyScenario != nullptr; }
  bool HasZomblinTower() const { return !ZomblinTowerID.empty(); }
  bool HasWinCondition() const { return !LevelCompletion_PrefabName.empty(); }
  bool HasTimedChests() const { return TimedChests_BasicSize.has_value() && TimedChests_BigSize.has_value(); }
  bool HasTomeTip() const { return !TomeTipID.empty(); }
  bool HasFreeRewards() const { return FreeRewardEgg != nullptr; }
  bool HasPickAndChooseRewards() const { return FreeReward_Chance1 != nullptr && FreeRewardEgg != nullptr; }
  bool HasProgressRewards() const { return !IsAHomeArea && !LevelProgressReward1.empty(); }
  bool EverCompleted() const { return TimesWon > 0; }
  std::int32_t TimesPlayed() const { return TimesWon + TimesLost; }
  std::string GoalRewardPrefab() const { return _goalRewardPrefabRef.value_or(std::string()); }

  // Goals and stars.
  const GoalList* GoalChainA() const { return Chain(GoalChainID::A); }
  const GoalList* GoalChainB() const { return Chain(GoalChainID::B); }
  const GoalList* GoalChainC() const { return Chain(GoalChainID::C); }
  bool HasGoalChainA() const { return ChainCount(GoalChainID::A) > 0; }
  bool HasGoalChainB() const { return ChainCount(GoalChainID::B) > 0; }
  bool HasGoalChainC() const { return ChainCount(GoalChainID::C) > 0; }
  bool HasAnyGoalChains() const { return HasGoalChainA() || HasGoalChainB() || HasGoalChainC(); }
  std::int32_t GoalChainCountA() const { return ChainCount(GoalChainID::A); }
  std::int32_t GoalChainCountB() const { return ChainCount(GoalChainID::B); }
  std::int32_t GoalChainCountC() const { return ChainCount(GoalChainID::C); }
  std::int32_t GoalChainTotalCount() const { return GoalChainCountA() + GoalChainCountB() + GoalChainCountC(); }
  static std::int32_t CountCompleteGoalsInList(const GoalList* list);
  std::int32_t GoalsCompleteInChainA() const { return CountCompleteGoalsInList(GoalChainA()); }
  std::int32_t GoalsCompleteInChainB() const { return CountCompleteGoalsInList(GoalChainB()); }
  std::int32_t GoalsCompleteInChainC() const { return CountCompleteGoalsInList(GoalChainC()); }
  std::int32_t GoalsCompleteInAllChains() const {
    return GoalsCompleteInChainA() + GoalsCompleteInChainB() + GoalsCompleteInChainC();
  }
  bool HasUncompletedGoals(GoalChainID chainId) const;
  std::int32_t GoalsCompleteInCurrentStarSet() const { return CountCompleteGoalsInList(&ActiveStarGoals); }
  // Camps and event levels of type 1 and 2 count their chains; other levels their star goals.
  std::int32_t MaxStars() const;
  std::int32_t GoalsCompleteTotal() const;
  std::int32_t GetNumStarGoalsComplete() const { return GoalsCompleteTotal(); }
  GoalList AllStarGoals() const;
  std::int32_t ChallengeStars() const;
  std::int32_t CombinedStarTotal() const { return MaxStarsAchieved + (IsChallenge ? ChallengeStars() : 0); }
  std::int32_t DisplayStars() const;

  // Goal attachment.
  void TryVerifyUniqueLocalID_AndAddToGoalIDMap(const GoalPtr& goal);
  void AddChainGoal(const GoalPtr& goal);
  void PutNextChainGoalIntoStarSlot(const GoalList& chain);
  void TryUpdateActiveGoalSetIfChainsExist();

  // Progress rewards.
  std::int32_t GetTotalWinsNeededForThisProgressReward() const;
  std::int32_t GetWinsNeededForNextReward() const {
    return GetTotalWinsNeededForThisProgressReward() - TimesWonSinceLastReward;
  }
  std::string GetProgressRewardPrefabName() const;
  std::string GetProgressRewardPrefab() const { return GetProgressRewardPrefabName(); }
  std::int32_t GetCurrentProgressRewardNumber() const;
  std::int32_t GetProgressToProgressReward() const { return TimesWonSinceLastReward; }
  float GetProgressPercentToProgressReward() const;

  // Other rewards.
  std::shared_ptr<MatchObjectDefinition> GetRandomEggRewardDef() const;
  std::string GetRandomEggReward() const;

  // Challenges; the index is 0, 1 or 2.
  const ChallengeLevelData* GetChallengeV2Data() const;
  float GetChallengeTimeLimit(std::int32_t index) const;
  bool IsValidChallengeIndex(std::int32_t index) const;
  std::shared_ptr<MatchObjectDefinition> GetChallengeReward(std::int32_t index) const;
  std::int32_t GetChallengeRewardDupeCost(std::int32_t index) const;

  // Names.
  const std::string& LevelChainNumberString() const { return LevelChainNumber; }
  std::string DoLevelNameAndBannerSubstitutions(std::string text) const;
  std::string LevelBanner() const;
  std::string NameOnMapOverride() const;
  std::string NameOnMap() const;
  const std::string& M_LocKey_OnMap() const;

  // World map and sound.
  std::int32_t GetMapLocationDeadLevel() const;
  // The level-complete sound of the index: 1 to 4 as they are, any other index 5.
  std::int32_t LevelCompleteSoundClip() const;
  void PlayLevelCompleteSound() const;

 private:
  const LevelDataHooks* m_hooks = nullptr;
  const GoalList* Chain(GoalChainID id) const;
  std::int32_t ChainCount(GoalChainID id) const;
  const ChallengeLevelData* ChallengeAt(std::int32_t index) const;
  bool CountsChains() const { return IsAHomeArea || IsEventLevel(); }
};

}  // namespace ashvale
