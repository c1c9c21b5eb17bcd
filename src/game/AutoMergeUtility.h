#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ContextSlot.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace ashvale {

class Board;
class Cell;
class Component_KeyObject;
class DrawnObject;
class MatchObjectDefinition;
class MetaCell;

// The developer auto-play: a per-frame routine on the scene-wide host that plays the current level
// by itself. Each step chooses one action a player could take (drag an object next to or onto alike
// objects, bring two alike objects together, send a dragon to harvest, tap a tappable or floating
// object or a currency pickup the wallet can take, drag an object onto the cell a key object marks)
// and carries it out through the entry
// points of player input: the drawn object's drag target and release, its tap and its double tap.
// It never creates, destroys or merges objects itself; merges come from the drop and match rules.
// While a dialog pauses the level it waits, except that it confirms a challenge level's intro
// dialog as a player does, so that the clock runs. It stops when the level is no longer playing.
// All static over the set in use (State); main thread only.
class AutoMergeUtility {
 public:
  enum class ActionType : std::int32_t { None = 0, Merge = 1, Harvest = 2, Tap = 3, Pair = 4, Floater = 5, Keyhole = 6 };

  // An object to move to a cell, or to tap (no target).
  struct ActionData {
    DrawnObject* MoveObject = nullptr;
    Cell* MoveTarget = nullptr;
  };

  // The objects of one matchable definition: the living ones and those on dead land, each list in
  // registry order. Objects on no meta cell (off the grid) are left out.
  struct MergeCandidateGroup {
    const MatchObjectDefinition* Definition = nullptr;
    std::vector<DrawnObject*> Alive;
    std::vector<DrawnObject*> Dead;
    void Add(DrawnObject& object);
  };

  // What the tool asks of features that are not part of the board: whether an object offers a
  // harvest to a dragon the player directs, whether any dragon is active and available to harvest,
  // and the floating objects of fog areas (of no premium type, whose fog goal is completed) and of
  // the wind. Each answers "no" or "none" until its feature installs it.
  struct Hooks {
    std::function<bool(DrawnObject& object)> harvestAvailableToUserDirectedDragon;
    std::function<bool()> dragonAvailableToHarvest;
    std::function<std::vector<DrawnObject*>()> completedFogAreaObjects;
    std::function<std::vector<DrawnObject*>()> windCarriedObjects;
    // The level being played is a challenge level [no].
    std::function<bool()> inAChallengeArea;
    // The board it plays: its objects, cells and services [the game's board in play].
    PlayedBoard board;
  };
  // The tool's hooks, given once by the game root; the tool reads them as given.
  static void InstallHooks(Hooks hooks) { InUse().hooks = std::move(hooks); }
  static const Hooks& InstalledHooks() { return InUse().hooks; }

  static constexpr std::string_view kStartText = "[Automation] Start playing.";
  static constexpr std::string_view kStopText = "[Automation] Stop playing.";
  static constexpr std::string_view kNotActiveText = "[Automation] Level is not active. Stop playing.";
  // The developer panel's toggle labels.
  static constexpr std::string_view kLabelOn = "Autoplay: ON";
  static constexpr std::string_view kLabelOff = "Autoplay: OFF";

  // Starts the routine unless one runs already.
  static void AutoPlayLevel();
  // Stops the running routine; nothing when none runs.
  static void StopAutoPlay();
  // Back to the stopped state with a fresh action memory.
  static void ResetState();
  // The developer panel's toggle: stops when playing, else starts; the panel's new label.
  static std::string_view ToggleAutoPlay();

  static bool IsPlaying() { return InUse().isAutoPlaying; }
  static bool AutoPlayLogging() { return InUse().autoPlayLogging; }
  static void SetAutoPlayLogging(bool value) { InUse().autoPlayLogging = value; }
  // Writes the message to the debug log while logging is on.
  static void LogAdhoc(std::string_view message);

  // The next action; none when the level is not playing or nothing can be done.
  static std::optional<ActionData> GenerateAutoPlayAction();
  // Runs a choice and answers nothing (a developer probe).
  static std::optional<std::string> FindMergeOrHarvest();

  // The action memory (read by tests and the panel).
  static ActionType ActiveActionType() { return InUse().activeActionType; }
  static ActionType PreviousActionType() { return InUse().previousActionType; }
  static std::int32_t ActionCounter() { return InUse().actionCounter; }
  // Actions carried out since the process started (moves and taps), for session reports.
  static std::int32_t ActionsCarriedOut() { return InUse().actionsCarriedOut; }
  // The object the last tap action was on has asked for a payment the player declined: neither it
  // nor another of its kind (the next gem chest asks the same) is tapped again while it lives.
  static void DeclineLastTap();
  static void DeclineTapOf(DrawnObject& object);

  // Moving an object the way a player's drag does: false when no meta cell for the object is centred
  // on the cell, or the object is not in a draggable state.
  static bool TryMoveObjectToCell(Cell& cell, DrawnObject& object);
  static bool TryMoveObjectToMetaCell(const MetaCell& metaCell, DrawnObject& object);

 private:
  using Groups = std::vector<MergeCandidateGroup>;
  using KeyholeMap = std::vector<std::pair<platform::Handle<Component_KeyObject>, platform::Handle<Cell>>>;

  static platform::Routine AutoPlayLevelCoroutine();
  static bool LevelIsPlaying();
  static bool SimulationPaused();
  // Starts an open challenge intro as a player does, and waits out its countdown; false when neither
  // is open.
  static bool AnswerChallengeIntro();
  // A tutorial tip on screen is read page by page, as a player confirms it; true when a page was
  // confirmed.
  static bool ReadShownTip();

  static bool TryGenerateAction(ActionType type, const Groups& groups, std::optional<ActionData>& action,
                                bool allowPairForTap);
  static void SetActionType(ActionType type);
  static Groups FindAllMergeableGroups();

  static std::optional<ActionData> FindBestMergeInLevel(const Groups& groups);
  static std::optional<ActionData> FindMergeAction(const std::vector<DrawnObject*>& a,
                                                   const std::vector<DrawnObject*>& b,
                                                   const std::vector<DrawnObject*>& c);
  static std::optional<ActionData> TryMergeObjects(DrawnObject& a, DrawnObject& b, DrawnObject& c);
  static Cell* FindTargetMergeCell(const DrawnObject& a, const DrawnObject& b);
  static Cell* FindJoinedCell(const DrawnObject& p, const DrawnObject& q, bool unionOfNeighbours);
  static bool IsValidTargetCell(const Cell& cell, const DrawnObject& object);

  static std::optional<ActionData> FindBestPairInLevel(const Groups& groups);
  static std::optional<ActionData> FindPairAction(const std::vector<DrawnObject*>& a,
                                                  const std::vector<DrawnObject*>& b);
  static Cell* FindAdjacentCell(const DrawnObject& object, const std::function<bool(const Cell&)>& test);
  static bool HasPair(const DrawnObject& object);
  static bool HasDeadPair(const DrawnObject& object);

  static std::optional<ActionData> FindBestHarvestInLevel(bool allowHarvest, bool allowTap, bool allowPair);
  static std::optional<ActionData> FindBestFloaterInLevel();
  static void RefreshKeyholes();
  static std::optional<ActionData> FindKeyholeMergeInLevel(const Groups& groups);

  static std::optional<MetaCell> GetMetaCell(const Cell& cell, const DrawnObject& object);

 public:
  // What the tool keeps while it plays, and its hooks: one set per game context (the one in use, else
  // the process one, which the game's root adopts); a new set is idle with no hooks.
  struct State {
    bool autoPlayLogging = false;
    bool isAutoPlaying = false;
    std::optional<platform::RoutineHandle> autoPlayCoroutine;
    std::optional<KeyholeMap> keyholes;
    ActionType activeActionType = ActionType::Merge;
    ActionType previousActionType = ActionType::None;
    std::int32_t actionCounter = 0;
    std::int32_t actionsCarriedOut = 0;
    platform::Handle<DrawnObject> lastTapped;
    std::vector<platform::Handle<DrawnObject>> declinedTaps;
    Hooks hooks;
  };

 private:
  static State& InUse() { return ContextSlot<State>::Current(); }
};

const char* ToString(AutoMergeUtility::ActionType type);

}  // namespace ashvale
