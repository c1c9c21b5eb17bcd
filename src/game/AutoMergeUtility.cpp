/*
 * Plays a level by itself: a routine picks an action, carries it out as a drag or a tap, waits and
 * picks again. GenerateAutoPlayAction decides which kind of action to try, and the finders called
 * through TryGenerateAction return an object with a cell to drop it on, or with a null cell for a
 * tap. The state behind InUse() is shared by all of this: the routine, the current kind and its
 * counter, the keyhole map and the declined taps. Objects and cells can go between steps, so the
 * routine holds them by handle across waits.
 */
#include "game/AutoMergeUtility.h"

#include <algorithm>
#include <utility>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/Component_KeyObject.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/MetaCell.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "core/SceneAttachment.h"
#include "game/MasterObjectMover.h"
#include "game/ChallengeLevelDialogs.h"
#include "game/QVChallengeLevelController.h"
#include "game/tips/TomeTipDialogs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

bool OffersHarvest(DrawnObject& object) {
  const auto& hook = AutoMergeUtility::InstalledHooks().harvestAvailableToUserDirectedDragon;
  return hook && hook(object);
}

bool InAChallengeArea() {
  const auto& hook = AutoMergeUtility::InstalledHooks().inAChallengeArea;
  return hook && hook();
}

}  // namespace

const char* ToString(AutoMergeUtility::ActionType type) {
  using T = AutoMergeUtility::ActionType;
  switch (type) {
    case T::None:
      return "None";
    case T::Merge:
      return "Merge";
    case T::Harvest:
      return "Harvest";
    case T::Tap:
      return "Tap";
    case T::Pair:
      return "Pair";
    case T::Floater:
      return "Floater";
    case T::Keyhole:
      return "Keyhole";
  }
  return "Unknown";
}

void AutoMergeUtility::MergeCandidateGroup::Add(DrawnObject& object) {
  // An object off the grid goes in neither list, so the merge and pair finders work with placed
  // objects.
  if (!object.GetMetaCell()) return;
  (object.Dead() ? Dead : Alive).push_back(&object);
}

// --- Start, stop, state -------------------------------------------------------------------------

void AutoMergeUtility::AutoPlayLevel() {
  if (InUse().autoPlayCoroutine) return;
  platform::EngineLog::LogWarning(kStartText);
  // Must come before the flag and the routine are set, since it clears both.
  ResetState();
  InUse().isAutoPlaying = true;
  InUse().autoPlayCoroutine = SceneAttachment::AttachRoutine(AutoPlayLevelCoroutine());
}

void AutoMergeUtility::StopAutoPlay() {
  if (!InUse().autoPlayCoroutine) return;
  platform::EngineLog::LogWarning(kStopText);
  SceneAttachment::KillRoutine(*InUse().autoPlayCoroutine);
  ResetState();
}

// Starts the choice over on Merge with a counter of 0. The Merge branch does not divide by the
// counter, and the other kinds are entered through SetActionType, which leaves it at 1 or more.
void AutoMergeUtility::ResetState() {
  InUse().autoPlayCoroutine.reset();
  InUse().isAutoPlaying = false;
  InUse().keyholes.reset();
  InUse().activeActionType = ActionType::Merge;
  InUse().previousActionType = ActionType::None;
  InUse().actionCounter = 0;
  // The declined taps outlive a stop: their objects go with their level.
  InUse().lastTapped = platform::Handle<DrawnObject>();
}

void AutoMergeUtility::DeclineLastTap() {
  if (DrawnObject* object = InUse().lastTapped.Get()) DeclineTapOf(*object);
}

// Entries whose object has gone are dropped first, so the list does not grow from level to level.
// While an object is listed, FindBestHarvestInLevel passes over it and others of its prefab.
void AutoMergeUtility::DeclineTapOf(DrawnObject& object) {
  auto& declined = InUse().declinedTaps;
  std::erase_if(declined, [](const platform::Handle<DrawnObject>& handle) { return !handle.Get(); });
  declined.emplace_back(&object);
}

std::string_view AutoMergeUtility::ToggleAutoPlay() {
  if (InUse().isAutoPlaying) {
    StopAutoPlay();
    return kLabelOff;
  }
  AutoPlayLevel();
  return kLabelOn;
}

void AutoMergeUtility::LogAdhoc(std::string_view message) {
  if (InUse().autoPlayLogging) platform::EngineLog::Log("[Automation] " + std::string(message));
}

std::optional<std::string> AutoMergeUtility::FindMergeOrHarvest() {
  (void)GenerateAutoPlayAction();
  return std::nullopt;
}

bool AutoMergeUtility::LevelIsPlaying() {
  const BoardServices& services = InUse().hooks.board.Context().Services();
  return services.HasCurrentLevel() && services.IsLevelPlaying();
}

// True means the dialog belongs to the challenge and the routine should look again soon. The intro
// is closed and counted as an action, while the countdown is left alone and not counted.
bool AutoMergeUtility::AnswerChallengeIntro() {
  IModalDialog* dialog = PopupManager::CurrentDialog();
  if (!dialog || !dialog->IsShowing()) return false;
  // The intro's start button; the countdown it brings up closes by itself, and is waited for.
  if (auto* intro = dynamic_cast<Component_NGUI_ModalChallengeIntro*>(dialog)) {
    LogAdhoc("confirm the challenge intro");
    intro->Hide();
    ++InUse().actionsCarriedOut;
    return true;
  }
  return dynamic_cast<Component_NGUI_ModalChallengeCountdown*>(dialog) != nullptr;
}

// Taps once per call, so a tip of several pages is read over several passes of the routine. Other
// kinds of dialog are left untouched.
bool AutoMergeUtility::ReadShownTip() {
  IModalDialog* dialog = PopupManager::CurrentDialog();
  if (!dialog || !dialog->IsShowing()) return false;
  if (auto* tip = dynamic_cast<NGUI_TomeTip*>(dialog)) {
    tip->Tapped();
  } else if (auto* engineTip = dynamic_cast<UGUI_TomeTip*>(dialog)) {
    engineTip->Tapped();
  } else if (auto* narrative = dynamic_cast<NGUI_Narrative*>(dialog)) {
    narrative->Tapped();
  } else {
    return false;
  }
  LogAdhoc("read a page of the tip on screen");
  ++InUse().actionsCarriedOut;
  return true;
}

bool AutoMergeUtility::SimulationPaused() {
  return InUse().hooks.board.Context().Services().IsSimulationPaused();
}

// --- The routine ----------------------------------------------------------------------------------

platform::Routine AutoMergeUtility::AutoPlayLevelCoroutine() {
  // Waiting a frame lets AutoPlayLevel store the routine before the loop can call StopAutoPlay,
  // which does nothing without it.
  co_await platform::NextFrame{};
  while (InUse().isAutoPlaying) {
    // A tip on screen is read before anything else is touched.
    if (ReadShownTip()) {
      co_await platform::WaitForSeconds{0.5f};
      co_await platform::NextFrame{};
      continue;
    }
    // Tested before LevelIsPlaying: a pause is waited out, while a level that is not playing ends
    // the auto-play.
    if (SimulationPaused()) {
      // A player answers the challenge's intro dialog, which holds the clock until it closes.
      if (AnswerChallengeIntro()) {
        co_await platform::WaitForSeconds{0.5f};
        co_await platform::NextFrame{};
        continue;
      }
      co_await platform::WaitForSeconds{1.0f};
      co_await platform::NextFrame{};
      continue;
    }
    if (!LevelIsPlaying()) {
      platform::EngineLog::LogWarning(kNotActiveText);
      StopAutoPlay();
      co_return;
    }
    const std::optional<ActionData> action = GenerateAutoPlayAction();
    if (!action || !action->MoveObject) {
      co_await platform::WaitForSeconds{1.5f};
      co_await platform::NextFrame{};
      continue;
    }
    // Objects and cells may go while the routine waits: they are held by checked handles.
    const platform::Handle<DrawnObject> moving(action->MoveObject);
    // No target means a tap. An offered harvest comes first, whichever finder chose the object,
    // and gets a longer wait. Without taps left, as with a currency pickup, a double tap is sent;
    // with taps left, a single one.
    if (!action->MoveTarget) {
      DrawnObject& object = *action->MoveObject;
      float wait = 0.5f;
      if (OffersHarvest(object)) {
        LogAdhoc("double tap to harvest " + object.PrefabName());
        object.DoubleTapped();
        wait = 2.0f;
      } else if (object.TapsLeft() < 1) {
        LogAdhoc("double tap " + object.PrefabName());
        object.DoubleTapped();
      } else {
        LogAdhoc("tap " + object.PrefabName());
        object.Tapped();
      }
      ++InUse().actionsCarriedOut;
      InUse().lastTapped = moving;
      co_await platform::WaitForSeconds{wait};
      co_await platform::NextFrame{};
      continue;
    }

    const platform::Handle<Cell> target(action->MoveTarget);
    if (DrawnObject* occupant = action->MoveTarget->Occupant()) {
      if (occupant->Definition() == action->MoveObject->Definition() && occupant != action->MoveObject) {
        co_await platform::WaitForSeconds{0.5f};
        co_await platform::NextFrame{};
      } else {
        // The cell is cleared first: its occupant goes to the nearest free place.
        Board* board = InUse().hooks.board.Played();
        const MatchObjectDefinition* size = occupant->Definition();
        std::optional<MetaCell> free;
        if (board && size)
          free = board->GetEmptyMetaCellNear(1, 1, AllowCenterOverlap::Yes, -1, size->WidthInTiles, size->HeightInTiles,
                                             CellProximitySearchTypeID::PreferCloser, occupant->Position2D(),
                                             CellAdjacencySearchTypeID::AllowAll, AllowDead::No, AllowSticky::No);
        // With no free place, or an occupant that cannot be dragged, the whole choice is given up
        // and a new one is made on the next frame.
        if (!free || !TryMoveObjectToMetaCell(*free, *occupant)) {
          co_await platform::NextFrame{};
          continue;
        }
        co_await platform::WaitForSeconds{0.5f};
        co_await platform::NextFrame{};
      }
    }
    // Object and cell may have gone during the half-second wait, and the auto-play may have been
    // stopped, so all three are checked before the move.
    DrawnObject* object = moving.Get();
    Cell* cell = target.Get();
    if (!InUse().isAutoPlaying) co_return;
    if (object && cell && TryMoveObjectToCell(*cell, *object)) {
      co_await platform::WaitForSeconds{0.8f};
      co_await platform::NextFrame{};
    } else {
      co_await platform::NextFrame{};
    }
  }
}

// --- Moving an object -----------------------------------------------------------------------------

std::optional<MetaCell> AutoMergeUtility::GetMetaCell(const Cell& cell, const DrawnObject& object) {
  const Board* board = InUse().hooks.board.Played();
  if (!board) return std::nullopt;
  return board->GetMetaCell_CenteredOn(cell.X(), cell.Y(), object, ErrorIfOverNullCell::No);
}

bool AutoMergeUtility::TryMoveObjectToCell(Cell& cell, DrawnObject& object) {
  const std::optional<MetaCell> metaCell = GetMetaCell(cell, object);
  if (!metaCell) return false;
  return TryMoveObjectToMetaCell(*metaCell, object);
}

// False means the object could not be dragged; true means the drop was made, not that a merge
// followed. Clearing an occupied cell goes through here too, so one choice can add two to
// actionsCarriedOut.
bool AutoMergeUtility::TryMoveObjectToMetaCell(const MetaCell& metaCell, DrawnObject& object) {
  if (!object.IsInADraggableState()) return false;
  LogAdhoc("move " + object.PrefabName() + " to " + metaCell.ToString());
  // The drop target is set as a player's drag sets it; the release follows at once.
  object.UpdateDragOrClickTargetCell(&metaCell, GreenArrow::No, ExpectNoTarget::Yes);
  if (object.MatchState() == MatchStateID::SwoopingToCell) object.SetUserDirectedOnGridSwoop(true);
  MasterObjectMover::Instance().DeselectActiveObject(FromObjectDeselect::No);
  ++InUse().actionsCarriedOut;
  return true;
}

// --- Choosing an action ---------------------------------------------------------------------------

std::optional<AutoMergeUtility::ActionData> AutoMergeUtility::GenerateAutoPlayAction() {
  if (!LevelIsPlaying()) return std::nullopt;
  // Rebuilt only when absent: FindBestMergeInLevel and a keyhole action drop the map, so it
  // follows the board without being redone on each choice.
  if (!InUse().keyholes) RefreshKeyholes();
  Groups groups = FindAllMergeableGroups();
  // Low item levels come first, so the finders that walk the groups in order spend cheaper objects
  // before dearer ones; names break ties.
  std::stable_sort(groups.begin(), groups.end(), [](const MergeCandidateGroup& a, const MergeCandidateGroup& b) {
    if (a.Definition->ItemLevel != b.Definition->ItemLevel) return a.Definition->ItemLevel < b.Definition->ItemLevel;
    return a.Definition->PrefabName < b.Definition->PrefabName;
  });

  std::optional<ActionData> action;
  const auto tryType = [&](ActionType type, bool allowPairForTap = true) {
    return TryGenerateAction(type, groups, action, allowPairForTap);
  };
  // When merge, floater and pair all fail, the kind becomes None, which is what later lets
  // harvests and taps in.
  const auto defaultSequence = [&]() -> std::optional<ActionData> {
    if (tryType(ActionType::Merge) || tryType(ActionType::Floater) || tryType(ActionType::Pair)) return action;
    SetActionType(ActionType::None);
    return std::nullopt;
  };
  const auto below = [](double chance) { return static_cast<double>(Globals::RandomFloat()) < chance; };

  if (tryType(ActionType::Keyhole)) return action;
  if (below(0.3) && tryType(ActionType::Floater)) return action;

  const double counter = static_cast<double>(InUse().actionCounter);
  switch (InUse().activeActionType) {
    case ActionType::Merge:
      if (below(0.3) && tryType(ActionType::Pair)) return action;
      if (tryType(ActionType::Merge) || tryType(ActionType::Pair)) return action;
      return defaultSequence();
    case ActionType::Harvest:
      // The chance is 1 on the first choice after switching to Harvest, then 1/2, 1/3 and so on,
      // so harvesting gives way to pairs and merges. A failed search still counts through
      // SetActionType and ends the choice, and the routine waits before the next one.
      if (below(1.0 / counter)) {
        if (tryType(ActionType::Harvest)) return action;
        SetActionType(ActionType::Harvest);
        return std::nullopt;
      }
      if (tryType(ActionType::Pair)) return action;
      return defaultSequence();
    case ActionType::Tap:
      if (below(0.8 / counter)) {
        if (tryType(ActionType::Tap, false)) return action;
        SetActionType(ActionType::Tap);
        return std::nullopt;
      }
      if (tryType(ActionType::Pair)) return action;
      return defaultSequence();
    case ActionType::Pair:
      // Certain at a counter of 1, where the chance works out as 2.0, and one in two at 4. When it
      // is not tried, the default sequence puts merges first again.
      if (below(2.0 / counter) && tryType(ActionType::Pair)) return action;
      return defaultSequence();
    case ActionType::None:
      // Harvests and taps wait until the default sequence has failed twice with no other kind
      // taking over. Outside a challenge area the harvest chance is 0.7 at a counter of 2 and 0.35
      // at 4; if the previous kind was Harvest it is 0.1 at 2.
      if (InUse().actionCounter >= 2) {
        const double chance = InUse().previousActionType == ActionType::Harvest ? 0.1 : InAChallengeArea() ? 0.3 : 0.7;
        if (below(chance * 2.0 / counter) && tryType(ActionType::Harvest)) return action;
        if (tryType(ActionType::Tap, true)) return action;
      }
      return defaultSequence();
    case ActionType::Floater:
    case ActionType::Keyhole:
      return defaultSequence();
  }
  return defaultSequence();
}

bool AutoMergeUtility::TryGenerateAction(ActionType type, const Groups& groups, std::optional<ActionData>& action,
                                         bool allowPairForTap) {
  // Cleared on each try so that a failure leaves no earlier result behind. A kind that is searched
  // for is recorded only when an action is found.
  action.reset();
  switch (type) {
    case ActionType::None:
      SetActionType(ActionType::None);
      return false;
    case ActionType::Merge:
      action = FindBestMergeInLevel(groups);
      break;
    case ActionType::Harvest:
      action = FindBestHarvestInLevel(true, false, true);
      break;
    case ActionType::Tap:
      action = FindBestHarvestInLevel(false, true, allowPairForTap);
      break;
    case ActionType::Pair:
      action = FindBestPairInLevel(groups);
      break;
    case ActionType::Floater:
      action = FindBestFloaterInLevel();
      break;
    case ActionType::Keyhole:
      action = FindKeyholeMergeInLevel(groups);
      break;
  }
  if (!action) return false;
  SetActionType(type);
  return true;
}

// Counts uses of one kind in a row: Merge, Merge, Pair ends with Pair at 1 and Merge as the
// previous kind. Floaters and keyholes leave the count as it was, so they can slip in without
// restarting the odds.
void AutoMergeUtility::SetActionType(ActionType type) {
  if (type == ActionType::Floater || type == ActionType::Keyhole) return;
  if (type != InUse().activeActionType) {
    InUse().previousActionType = InUse().activeActionType;
    InUse().activeActionType = type;
    InUse().actionCounter = 0;
  }
  ++InUse().actionCounter;
}

AutoMergeUtility::Groups AutoMergeUtility::FindAllMergeableGroups() {
  Groups groups;
  for (const auto& [definition, objects] : InUse().hooks.board.Registries().drawnObjectLists) {
    if (!definition || !definition->Matchable() || !definition->Draggable || !definition->Saves ||
        !definition->RequiresCellPlacement)
      continue;
    MergeCandidateGroup group;
    group.Definition = definition.get();
    for (const platform::Handle<DrawnObject>& handle : objects) {
      if (DrawnObject* object = handle.Get()) group.Add(*object);
    }
    // A group without a living object offers nothing to drag, so the finders can count on at least
    // one in each group.
    if (!group.Alive.empty()) groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace ashvale
