#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/ContextSlot.h"
#include "core/BoxedValue.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"
#include "core/SystemEventType.h"
#include "game/GameActionTypeID.h"
#include "game/Goal.h"
#include "game/LevelData.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class LevelDataManager;

// What the goals need of the level being played. The level flow installs these; until it does,
// no level is current and every entry point that needs one does nothing.
struct GoalLevelHooks {
  // The data of the current level; none when no level is current.
  std::function<LevelData*()> currentLevelData;
  // The current level is in its Playing state.
  std::function<bool()> isPlaying;
  // The current level lets goals progress (Playing, or the first steps of its win).
  std::function<bool()> allowGoalProgress;
  // The current level's points.
  std::function<std::int32_t()> points;
  // Wins the current level (unless it is already won or lost).
  std::function<void()> levelCompleted;
  // Drops the tome-tip dialogs waiting in the popup queue.
  std::function<void()> removeQueuedTomeTips;
  // The game's deferred event queue, which goal events are raised on; none without one.
  std::function<SystemEventManager<SystemEventType>*()> eventBus;
  // The name of the live event being played; none without one.
  std::function<std::optional<std::string>()> currentEventName;
  // The board of the current level: its cells, its objects and the goals' reward drops.
  PlayedBoard board;
};

// The outcome of loading the goal sheet.
struct [[nodiscard]] GoalLoadResult {
  enum class Code { Ok, MissingSheet, DuplicateFogGroup };
  Code code = Code::Ok;
  std::string message;
  int goalsLoaded = 0;
  int rowsDropped = 0;  // rows of levels the level table does not know
  bool Ok() const { return code == Code::Ok; }
};

// The hub that turns the game's actions into goal progress: it listens to every action of the
// game-action hub and is called directly for healed land, merges on dead land, enemies killed, new
// objects, dragon power, mood points, score and arcane power. It decides when progress counts at
// all, tests the level's win condition, finds the premium-land goals and moves chained quests on.
// It also loads the goal sheet "_Data_Goals" and holds every goal built from it. All static; main
// thread only.
class GoalManager {
 public:
  // The manager the calls reach: the game context's in use, else the process one.
  static GoalManager& Current() { return ContextSlot<GoalManager>::Current(); }
  // The process instance: every service at its default (as a game without the layers above).
  GoalManager() = default;
  explicit GoalManager(GoalLevelHooks hooks);
  GoalManager(const GoalManager&) = delete;
  GoalManager& operator=(const GoalManager&) = delete;
  static constexpr std::string_view k_DataResourceFileName = "_Data_Goals";
  static constexpr std::string_view k_GoalsDataTabName = "Goals";
  static constexpr std::int32_t k_NONE = -1;

  // The goal sheet's columns.
  enum Column : std::int32_t {
    LevelIdColumn = 0,
    ChainColumn = 1,
    LocalIdColumn = 2,
    FogGroupColumn = 3,
    GoalTypeColumn = 4,
    PrefabColumn = 5,
    CategoryColumn = 6,
    IconPrefabColumn = 7,
    TimesToCompleteColumn = 8,
    OverrideRewardColumn = 9,
    SkipCostColumn = 10,
    TextTermColumn = 11,
    HelpTermColumn = 12,
    LevelCountColumn = 13,
  };

  // True while goal progress is enabled (false from start-up until the first level has loaded).
  bool m_progressAllowedLock = false;
  // Every goal loaded, in load order.
  std::vector<std::shared_ptr<Goal>> AllGoals;

  static void InstallLevelHooks(GoalLevelHooks hooks);
  static void ResetLevelHooks();
  static const GoalLevelHooks& LevelHooks();

  // Subscribes the template check, then the category check, to the game-action hub, and the realm
  // listeners to the game's event queue (the level hooks' eventBus) when there is one. Once only;
  // Shutdown undoes it.
  static void Init();
  static void Shutdown();

  // Loading. LoadGoals: the sheet (the goals of re-run events kept in the save come with the live
  // events). A duplicate fog group of one level fails the load.
  static GoalLoadResult LoadGoals();
  static GoalLoadResult LoadSheet();
  static GoalLoadResult LoadSheet(const ExcelTextDataObject& sheet);
  // Builds the goal of one row and attaches it to its level; false (nothing added) for a row without
  // level id or of a level the table does not know. Throws DuplicateFogGoalError.
  static bool LoadRowData(const ExcelRowData& row);
  // Gives the event level the goals of its base level (replacing the ones it had); false, reported,
  // when the sheet is missing or holds no rows of the base level.
  static bool AddEventGoalDefinition(const std::string& baseLevelId, const std::string& levelId);
  // The reload from a cloud save, after the level table was rebuilt: the old goals are dropped and
  // the sheet is loaded again.
  static GoalLoadResult ReloadFromSave();
  // Drops every goal and its attachment to the levels of the table.
  static void ClearAllGoals();

  // Views of the current level.
  static LevelData* CurrentLevelData();
  // The current level's star goals; none without a level.
  static LevelData::GoalList* StarGoals();
  // The current level's fog goals, in fog-group order; empty without a level.
  static LevelData::GoalList FogGoals();
  // The current level's goal of that fog group is premium land (the board's placement services
  // answer with this whether land under that fog still counts as unhealed).
  static bool IsPremiumLandFogGroup(FogGroupID group);
  static bool ProgressAllowed();

  static void DisableGoalProgression();
  // Also lets score goals catch up with the points of the loaded level.
  static void EnableGoalProgression();

  // The hub's listeners.
  static void PrefabBasedGoalAction(GameActionTypeID id, DrawnObject* target, std::int32_t count);
  static void CategoryBasedGoalAction(GameActionTypeID id, DrawnObject* target, std::int32_t count);

  // Direct calls of the board, drawn objects, dragons, enemies, dragon house and level.
  static void HealLandCell();
  static void AllLandHealed();
  static void MatchOnDeadLand(DrawnObject& merged);
  static void ZomblinKilled();
  static void HaveObjects(DrawnObject& created);
  static void TryToSatisfyRelicFogGoal(std::string_view relicPrefabName);
  // Every live object of the level's completion template: enough of them on living land win.
  static void CheckForLevelCompletion(const std::vector<platform::Handle<DrawnObject>>& objects);
  static void DragonPowerChanged();
  static void MoodPointsChanged(std::int32_t total);
  static void ScoreUpdated();
  static void OnArcaneLevelUp(const SystemEventManager<SystemEventType>::SystemEvent& event);
  static void OnEnterArcadia(std::int32_t arcaneLevel);

  // Level life cycle.
  static void RefreshActiveGoals();
  static void HomeLoaded_RefreshHaveObjectGoals();
  static void ResetCurrentGoals();

  // Star quests.
  static std::shared_ptr<Goal> GetActiveStarQuest(std::int32_t index);
  static bool TryActivateNextQuest(std::int32_t index);
  static bool VerifyGoalIndex(std::int32_t) { return true; }

  // The first goal of the sheet of that premium-land kind, over all levels; none without one.
  static std::shared_ptr<Goal> GetPremiumLandGoal();
  static std::shared_ptr<Goal> GetPremiumLandGoal2();
  static std::shared_ptr<Goal> GetPremiumLandGoal3();

  // Queues the event on the game's event bus; dropped when there is no game root.
  static void RaiseSystemEvent(SystemEventType type, BoxedValue data);

 private:
  static void AddGoalToLevelData(const std::shared_ptr<Goal>& goal, LevelData& level);
  static void GenericSatisfyOnce_GoalChecker(const LevelData::GoalList& goals, GameActionTypeID id);
  static void HaveHealedLandTotal(const LevelData::GoalList& goals);
  static std::shared_ptr<Goal> FirstGoalOfType(GameActionTypeID id);
  // What the manager's source keeps per instance beyond the members above.
  ContextLocals m_locals;

 public:
  ContextLocals& Locals() { return m_locals; }
  // The level table the goals attach to and count the possible stars in: the one its game context
  // hands it (UseLevels; none when it goes back to the process), else the table the calls reach.
  void UseLevels(LevelDataManager* levels) { m_levels = levels; }
  LevelDataManager& Levels();

 private:
  LevelDataManager* m_levels = nullptr;
};

// A second fog goal for a fog group of one level: the goal load fails.
class DuplicateFogGoalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ashvale
