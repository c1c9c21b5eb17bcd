/*
 * Turns presses, holds and releases of the pointer into selecting, tapping, dragging, relocating
 * and swapping board objects. A late step refreshes the touches, runs the state machine if
 * dragging is allowed, then handles game-object taps. The UI, popups, a pause and camera movement
 * take the input first; what is left goes to the handler of the current state. TrySelectObject and
 * DeselectActiveObject change the active object and the state together, and a scene change clears
 * both. The tap count and timer outlive single states, so two separate presses can make a double
 * tap.
 */
#include "game/MasterObjectMover.h"

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "core/GlobalsSceneUtils.h"
#include "game/CameraDragState.h"
#include "game/CloudIsleHooks.h"
#include "game/GamePlace.h"
#include "game/InputManager.h"
#include "game/creatures/Monster.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/UberShop.h"
#include "ui/dialogs/ModalDialogCounter.h"

namespace ashvale {
namespace {

using S = ObjectMovementStateID;

// A screen point mapped by the game camera onto the plane z = 0; the origin without a camera.
platform::Vector3 ScreenToWorld(float x, float y) {
  const platform::Camera* camera = InputManager::GameCamera();
  if (!camera) return {};
  // The depth is the camera's distance to the plane: with the camera at z = -10 it is 10.
  return camera->ScreenToWorldPoint({x, y, -camera->transform().position().z});
}

// Without a board no point counts as inside, so callers may use the board pointer once this has
// returned true.
bool IsInBoardSpace(const Board* board, const platform::Vector3& world) {
  return board && board->InBounds_WorldSpace(world.XY(), NullCellCheck::Check);
}

}  // namespace

MasterObjectMover::MasterObjectMover() = default;

MasterObjectMover::~MasterObjectMover() = default;

MasterObjectMover& MasterObjectMover::Instance() {
  static MasterObjectMover instance;
  return instance;
}

platform::Vector3 MasterObjectMover::MouseFingerPositionWorldSpace() const {
  return InputManager::MouseFingerPositionWorldSpace();
}

// Drops the object references without calling Deselect on the objects, unlike
// DeselectActiveObject.
void MasterObjectMover::SceneChangeCleanup() {
  m_state = S::None;
  m_activeObject.Reset();
  m_previousObject.Reset();
  m_numTaps = 0;
  m_playerRecentlyDraggedOrScaled = false;
  m_ignoringInputUntilMouseUp = false;
}

// The state goes to None even when the object is already gone. The active reference is cleared
// before Deselect runs, so a call back into this method from there finds nothing active and
// returns. An object that is deselecting itself passes Yes, which keeps Deselect from being called
// a second time.
void MasterObjectMover::DeselectActiveObject(FromObjectDeselect calledFromDrawnObjectDeselect) {
  m_state = S::None;
  DrawnObject* active = m_activeObject.Get();
  if (!active) return;
  m_previousObject = active;
  m_activeObject.Reset();
  if (calledFromDrawnObjectDeselect == FromObjectDeselect::No) active->Deselect();
}

void MasterObjectMover::DeselectIfActiveObject(DrawnObject& object, FromObjectDeselect calledFromDrawnObjectDeselect) {
  if (m_activeObject.Get() == &object) DeselectActiveObject(calledFromDrawnObjectDeselect);
}

// Also true for a press over no object at all, since null differs from the active object.
bool MasterObjectMover::HasSelectedObjectAndClickOnDifferentObject() {
  const DrawnObject* active = Instance().ActiveObject();
  return active && InputManager::MainActionDown() && InputManager::ObjectUnderCursor() != active;
}

// The state alone is not enough: it can still say dragging after the object has been destroyed,
// until the next step notices.
bool MasterObjectMover::IsDraggingObject() {
  return Instance().ActiveObject() && Instance().m_state == S::ObjectDragging;
}

bool MasterObjectMover::MainActionResidesInsideSelectionArea() {
  const float x = InputManager::MouseFingerXPercent();
  const float y = InputManager::MouseFingerYPercent();
  constexpr float lo = k_suppressSelectWithinPercentOfScreenEdge;
  constexpr float hi = 1.0f - k_suppressSelectWithinPercentOfScreenEdge;
  return x >= lo && x <= hi && y >= lo && y <= hi;
}

bool MasterObjectMover::MainActionDownInsideSelectionArea() {
  if (!InputManager::MainActionDown()) return false;
  // With the scroll lock on the view cannot be dragged, so a press near the edge may select.
  const CameraDragState* camera = CameraDragState::Active();
  return (camera && camera->ScrollLocked()) || MainActionResidesInsideSelectionArea();
}

// ---------------------------------------------------------------------------------------------
// The late step

void MasterObjectMover::LateUpdate_PlayingState() {
  // Touches are refreshed first so that the step reads this frame's input. Game-object taps are
  // handled even when dragging is not allowed.
  InputManager::UpdateTouches();
  if (InputManager::DragAllowed()) Instance().LateUpdate_Custom();
  InputManager::UpdateGameObjectTaps();
}

void MasterObjectMover::LateUpdate_Custom() {
  if (InputManager::NGUI_HasPriority()) return;
  // A press that began over a dialog belongs to the dialog until the finger lifts, even after the
  // dialog has closed; the same while a shop shows over the board.
  if (GlobalsSceneUtils::IsInLevelOrHome() && (ModalDialogCounter::AreAnyPopupsShowing() || UberShop::IsVisible() || UberShop::IsAnyShopShowing())) {
    if (!m_ignoringInputUntilMouseUp && InputManager::MainActionDown()) m_ignoringInputUntilMouseUp = true;
    return;
  }
  if (m_ignoringInputUntilMouseUp) {
    // The frame that sees the finger lifted only clears the flag; the state handlers run again
    // from the next frame.
    if (!InputManager::MainActionDown()) m_ignoringInputUntilMouseUp = false;
    return;
  }
  // Tested after the flag above, so a press that began over a dialog is released properly even
  // during a pause.
  if (m_board.Context().Services().IsSimulationPaused()) return;
  const CameraDragState* camera = CameraDragState::Active();
  if ((camera && camera->BeingDragged()) || InputManager::FingerCount() > 1) {
    // Remembered until the finger lifts, when ConsumeRecentDragOrScale keeps that release from
    // moving or swapping the selected object. The state itself is left as it is.
    m_playerRecentlyDraggedOrScaled = true;
    return;
  }
  // Holds back only a first selection; with an object already active its handler goes on.
  if (!m_activeObject && camera && camera->InPreDragBuffer()) return;
  // One state is dispatched per frame, so a state set by a handler takes effect in the next frame.
  switch (m_state) {
    case S::None:
      LateUpdate_None();
      break;
    case S::ObjectSelected_MouseDown:
      LateUpdate_ObjectSelected_MouseDown();
      break;
    case S::ObjectSelected_NoMouseDown:
      LateUpdate_ObjectSelected_NoMouseDown();
      break;
    case S::ObjectSelected_ReclickMouseDownOnSameObject:
      LateUpdate_ObjectSelected_ReclickMouseDownOnSameObject();
      break;
    case S::ObjectSelected_ReclickMouseDownOnNothingSelectable:
      LateUpdate_ObjectSelected_ReclickMouseDownOnNothingSelectable();
      break;
    case S::ObjectSelected_ReclickMouseDownOnNewSelectableObject:
      LateUpdate_ObjectSelected_ReclickMouseDownOnNewSelectableObject();
      break;
    case S::MonsterSelected_ReclickMouseDownOnNonMonster:
      LateUpdate_MonsterSelected_ReclickMouseDownOnNonMonster();
      break;
    case S::ObjectSwapTriggered_MouseStillDown:
      LateUpdate_ObjectSwapTriggered_MouseStillDown();
      break;
    case S::ObjectDragging:
      LateUpdate_ObjectDragging();
      break;
  }
}

void MasterObjectMover::LateUpdate_None() {
  AdvanceTapTimer();
  if (!MainActionDownInsideSelectionArea()) return;
  if (DrawnObject* target = InputManager::ObjectUnderCursor()) TrySelectObject(target);
  // Runs whether or not an object was selected by the same press.
  CheckForTouchingDeadLand();
}

void MasterObjectMover::CheckForTouchingDeadLand() {
  Cell* cell = InputManager::CellUnderCursor();
  if (!cell || !cell->Dead()) return;
  Component_FilledWithDeath* death = cell->DeathComponent();
  // In a home, event or challenge area touching any dead cell asks for the meter; elsewhere only a
  // cell whose death is immune does.
  const GamePlace place(m_root.Get());
  if (place.InAHomeArea() || place.InAnEventArea() || place.InAChallengeArea() || death->IsImmune())
    death->TryShowMeterFromPlayerTouch();
}

void MasterObjectMover::LateUpdate_ObjectSelected_MouseDown() {
  if (!VerifyActiveObject()) return;
  AdvanceTapTimer();
  DrawnObject& active = *m_activeObject.Get();
  if (!InputManager::MainActionDown()) {
    m_state = S::ObjectSelected_NoMouseDown;
    // A release after a long move or once the timer has run out is no tap, but the object stays
    // selected.
    if (MovedFarEnoughToInitiateDrag() || m_tapTimer.Done()) return;
    ++m_numTaps;
    // A tap that newly selected the object can complete a double tap only if the same object was
    // also the one selected before. Otherwise the count restarts at 1 and the tap is a single one.
    if (!(m_previousObject.Get() == &active && CheckForDoubleTapOn(active))) {
      m_numTaps = 1;
      active.Tapped();
    }
    m_tapTimer.Reset();
    return;
  }
  if (active.IsInADraggableState()) TryInitiatingObjectDrag();
}

void MasterObjectMover::LateUpdate_ObjectSelected_NoMouseDown() {
  AdvanceTapTimer();
  if (!VerifyActiveObject()) return;
  if (!InputManager::MainActionDown()) return;
  DrawnObject* active = m_activeObject.Get();
  // A press in the edge margin counts as a press on nothing.
  DrawnObject* target = MainActionResidesInsideSelectionArea() ? InputManager::ObjectUnderCursor() : nullptr;
  if (target == active) {
    // Measures the drag distance from this new press. The tap count and timer are kept, since this
    // press may be the second of a double tap.
    RecordOriginalClickPointAndOffset();
    m_state = S::ObjectSelected_ReclickMouseDownOnSameObject;
    return;
  }
  // Comes before the selectable test, so with a monster active a press on an unselectable
  // non-monster still reaches the state that can start an attack.
  if (!MouseDownOnNewObjectAlwaysSelectsNewObject && active->IsMonster() && target && !target->IsMonster()) {
    m_state = S::MonsterSelected_ReclickMouseDownOnNonMonster;
  } else if (!target || !target->IsInASelectableState()) {
    m_state = S::ObjectSelected_ReclickMouseDownOnNothingSelectable;
  } else if (MouseDownOnNewObjectAlwaysSelectsNewObject) {
    TrySelectObject(target);
  } else {
    m_state = S::ObjectSelected_ReclickMouseDownOnNewSelectableObject;
  }
  // Cleared at the start of the press, so only a drag or pinch made during it can cancel its
  // release.
  m_playerRecentlyDraggedOrScaled = false;
  ResetTapCountAndTimer();
}

void MasterObjectMover::LateUpdate_ObjectSelected_ReclickMouseDownOnSameObject() {
  AdvanceTapTimer();
  DrawnObject* active = m_activeObject.Get();
  if (!active) {
    m_state = S::None;
    return;
  }
  if (!InputManager::MainActionDown()) {
    // A release in time counts as a tap; a later one does not. Either way the object is
    // deselected, so pressing a selected object again without dragging lets go of it.
    if (m_tapTimer.Going()) {
      ++m_numTaps;
      if (!CheckForDoubleTapOn(*active)) active->Tapped();
    }
    DeselectActiveObject(FromObjectDeselect::No);
    return;
  }
  if (active->IsInADraggableState()) TryInitiatingObjectDrag();
}

void MasterObjectMover::LateUpdate_ObjectSelected_ReclickMouseDownOnNothingSelectable() {
  if (!VerifyActiveObject()) return;
  if (InputManager::MainActionDown()) return;
  if (ConsumeRecentDragOrScale()) return;
  LateUpdate_ObjectSelected_ReclickMouseDownOnNothingSelectable_MouseReleased_TryRelocateObject();
}

void MasterObjectMover::
    LateUpdate_ObjectSelected_ReclickMouseDownOnNothingSelectable_MouseReleased_TryRelocateObject() {
  // The caller has verified the active object, which is used here without a null test.
  DrawnObject& active = *m_activeObject.Get();
  const Board* board = active.GetBoard();
  const platform::Vector3 world = InputManager::MouseFingerPositionWorldSpace();
  if (!IsInBoardSpace(board, world)) {
    // Off the board: the object stays selected.
    KeepSelectedAwaitingPress();
    return;
  }
  if (active.RequiresCellPlacement()) {
    const std::optional<MetaCell> target =
        board->GetMetaCell_CenteredOn(world.x, world.y, active, ErrorIfOverNullCell::No);
    // An object that cannot move, a missing or unusable target, or the cells it already fills end
    // the selection without a move. Taps are forgotten too, so this release cannot count towards a
    // double tap.
    if (!active.IsInADraggableState() || !target || !target->CanBeOccupiedBy(active) ||
        target->IsFullyOccupiedBy(active, SizeParity::Required)) {
      DeselectActiveObject(FromObjectDeselect::No);
      ResetTapCountAndTimer();
      return;
    }
    active.UpdateDragOrClickTargetCell(&*target, GreenArrow::Yes);
    // Read after the target update, which may have changed the state; only a swoop to a cell is
    // marked as directed by the player.
    if (active.State() == MatchStateID::SwoopingToCell) active.SetUserDirectedOnGridSwoop(true);
  } else if (active.IsInADraggableState() && active.Dragging_CanBeMovedMOM(InBoardSpace::Yes)) {
    // An object that needs no cell flies to the exact point. If it may not move, it is merely
    // deselected below.
    active.SwoopOffGridTo(world.x, world.y, GreenArrow::Yes, UserDirected::Yes);
  }
  DeselectActiveObject(FromObjectDeselect::No);
}

void MasterObjectMover::LateUpdate_ObjectSelected_ReclickMouseDownOnNewSelectableObject() {
  if (!VerifyActiveObject()) return;
  if (InputManager::MainActionDown()) return;
  if (ConsumeRecentDragOrScale()) return;
  DrawnObject* active = m_activeObject.Get();
  DrawnObject* target = InputManager::ObjectUnderCursor();
  if (!AllowTapTapToSwapObjects) {
    if (target) {
      TrySelectObject(target);
    } else {
      // The next frame's handler then treats the release as a relocation to the point under the
      // pointer.
      m_state = S::ObjectSelected_ReclickMouseDownOnNothingSelectable;
    }
    return;
  }
  if (!target || target == active) {
    KeepSelectedAwaitingPress();
    return;
  }
  // The swap is tried last because it acts as well as answers; it must not run unless both objects
  // sit on cells and the target can be dragged.
  if (target->IsInADraggableState() && active->RequiresCellPlacement() && target->RequiresCellPlacement() &&
      active->TrySwapObjectWith_OrMatchOverlap(target)) {
    DeselectActiveObject(FromObjectDeselect::No);
    // Set after the deselect, which puts the state to None. Nothing can be selected until a frame
    // sees the finger up.
    m_state = S::ObjectSwapTriggered_MouseStillDown;
    return;
  }
  TrySelectObject(target);
}

void MasterObjectMover::LateUpdate_MonsterSelected_ReclickMouseDownOnNonMonster() {
  if (!VerifyActiveObject()) return;
  // Pressing an enemy while a dragon is selected sends that dragon at it.
  DrawnObject* target = InputManager::ObjectUnderCursor();
  // Tested before the release, so the attack starts while the press is still held.
  if (Monster* dragon = m_activeObject.Get()->AsMonster(); dragon && target && target->IsAnEnemy()) {
    dragon->InitiatePlayerDirectedAttackOn(*target);
    dragon->Deselect();
    m_state = S::None;
    return;
  }
  if (InputManager::MainActionDown()) return;
  // Called directly, so the release is handled in this same frame.
  LateUpdate_ObjectSelected_ReclickMouseDownOnNothingSelectable();
}

void MasterObjectMover::LateUpdate_ObjectSwapTriggered_MouseStillDown() {
  if (!InputManager::MainActionDown()) m_state = S::None;
}

void MasterObjectMover::LateUpdate_ObjectDragging() {
  if (!VerifyActiveObject()) return;
  DrawnObject& active = *m_activeObject.Get();
  // The release computes no new target; the one from the last dragged frame stands. The drop is
  // reported before the object is deselected.
  if (!InputManager::MainActionDown()) {
    if (active.IsCloudIsleTarget()) active.OnCloudIsleTargetConsumed();
    active.PlayerDroppedFromDrag();
    DeselectActiveObject(FromObjectDeselect::No);
    return;
  }

  // With the offset in use, the drag point is where the object's root belongs on screen, so the
  // object does not jump to the finger.
  const platform::Vector3 dragPoint =
      k_useOffsetMousePosition ? ScreenToWorld(static_cast<float>(OffsetMouseX()), static_cast<float>(OffsetMouseY()))
                               : InputManager::MouseFingerPositionWorldSpace();
  const Board* board = active.GetBoard();
  const bool inBoard = IsInBoardSpace(board, dragPoint);
  if (inBoard && active.RequiresCellPlacement()) {
    active.UpdateDragOrClickTargetCell(
        board->GetMetaCell_CenteredOn(dragPoint.x, dragPoint.y, active, ErrorIfOverNullCell::No));
    if (active.State() == MatchStateID::SwoopingToCell) active.SetUserDirectedOnGridSwoop(true);
  }
  // The cloud isle beacon's valid item is drawn a fifth of the way from where it is towards the lock.
  platform::Vector2 point = dragPoint.XY();
  if (active.IsCloudIsleTarget()) {
    const GameRoot* root = m_root.Get();
    const ICloudIsleManager* cloudIsle = root ? root->CloudIsle() : nullptr;
    if (const std::optional<platform::Vector3> lock = cloudIsle ? cloudIsle->GetBeaconLockPosition() : std::nullopt) {
      const platform::Vector2 from = active.Position2D();
      // From x = 0 with the lock at x = 10 the point is x = 2; from there the next one is 3.6, so
      // the steps shrink as the lock gets nearer.
      point = from + (lock->XY() - from) * 0.2f;
    }
  }
  if (!active.Dragging_CanBeMovedMOM(inBoard ? InBoardSpace::Yes : InBoardSpace::No)) return;
  // Taken before the root is moved; afterwards it would no longer give the distance covered.
  const platform::Vector2 delta = point - active.Position2D();
  active.SetRootPosition(point);
  active.OnDrag(delta);
}

// ---------------------------------------------------------------------------------------------
// Shared steps

void MasterObjectMover::TrySelectObject(DrawnObject* target) {
  // A null or unselectable target leaves both the selection and the state unchanged.
  if (!target || !target->IsInASelectableState()) return;
  if (DrawnObject* active = m_activeObject.Get(); active && active != target)
    DeselectActiveObject(FromObjectDeselect::No);
  m_activeObject = target;
  // Needs the new active object in place, since the offset is computed from it.
  RecordOriginalClickPointAndOffset();
  target->Select();
  m_tapTimer.Reset();
  // Set after the old object's deselect, which would put the state back to None.
  m_state = S::ObjectSelected_MouseDown;
}

// The offset leads from the pointer to the object's root in screen pixels: root at (300, 200) and
// press at (310, 190) give (-10, 10). With the pointer later at (400, 190) the root belongs at
// (390, 200). Without an object or a camera the offset is zero.
void MasterObjectMover::RecordOriginalClickPointAndOffset() {
  m_originalClickPoint = InputManager::MouseFingerPosition();
  m_originalClickPointOffsetFromRoot = {};
  const DrawnObject* active = m_activeObject.Get();
  const platform::Camera* camera = InputManager::GameCamera();
  if (!active || !camera) return;
  const platform::Vector3 screen = camera->WorldToScreenPoint(active->Root().transform().position());
  m_originalClickPointOffsetFromRoot = screen.XY() - m_originalClickPoint;
}

// An object that is gone, dying or flying to the UI ends the selection; on false the handler has
// to return at once.
bool MasterObjectMover::VerifyActiveObject() {
  const DrawnObject* active = m_activeObject.Get();
  if (active && !active->IsDying() && !active->IsFlyingToUI()) return true;
  DeselectActiveObject(FromObjectDeselect::No);
  m_state = S::None;
  return false;
}

bool MasterObjectMover::MovedFarEnoughToInitiateDrag() const {
  const float pixels = platform::Vector2::Distance(InputManager::MouseFingerPosition(), m_originalClickPoint);
  // Compared in inches, so the finger travels the same distance on screens of different density.
  return InputManager::ScreenToInches(pixels) > k_screenInchesToInitiateObjectDrag;
}

void MasterObjectMover::TryInitiatingObjectDrag() {
  if (!MovedFarEnoughToInitiateDrag()) return;
  // Set before StartingDrag, so IsDraggingObject already answers true while the object reacts.
  m_state = S::ObjectDragging;
  m_activeObject->StartingDrag();
}

// The caller raises the count first. A first tap leaves 1; a second in time makes it 2, which
// fires DoubleTapped and returns the count to 0, so a third tap starts afresh. The timer restarts
// on each path, giving the next tap a full interval.
bool MasterObjectMover::CheckForDoubleTapOn(DrawnObject& object) {
  if (m_tapTimer.Done()) {
    m_numTaps = 0;
    m_tapTimer.Reset();
    return false;
  }
  if (m_numTaps == 2) {
    object.DoubleTapped();
    m_numTaps = 0;
    m_tapTimer.Reset();
    return true;
  }
  m_tapTimer.Reset();
  return false;
}

void MasterObjectMover::KeepSelectedAwaitingPress() {
  m_state = S::ObjectSelected_NoMouseDown;
  ResetTapCountAndTimer();
}

// True means the release has been used up and the caller must do nothing more with it; the object
// stays selected.
bool MasterObjectMover::ConsumeRecentDragOrScale() {
  if (!m_playerRecentlyDraggedOrScaled) return false;
  // This release ends a drag or pinch, not a relocation or a swap.
  m_playerRecentlyDraggedOrScaled = false;
  KeepSelectedAwaitingPress();
  return true;
}

void MasterObjectMover::ResetTapCountAndTimer() {
  m_numTaps = 0;
  m_tapTimer.Reset();
}

// Called by the handlers that follow taps, not by the dispatcher. Without an engine the timer
// stands still.
void MasterObjectMover::AdvanceTapTimer() {
  platform::Engine* engine = platform::Engine::Current();
  if (engine) m_tapTimer.Update(engine->clock().deltaTime());
}

int MasterObjectMover::OffsetMouseX() const {
  // Added as floats, then cut towards zero to a whole pixel: 100 with an offset of -10.4 gives 89.
  return static_cast<int>(static_cast<float>(InputManager::MouseFingerX()) + m_originalClickPointOffsetFromRoot.x);
}

int MasterObjectMover::OffsetMouseY() const {
  return static_cast<int>(static_cast<float>(InputManager::MouseFingerY()) + m_originalClickPointOffsetFromRoot.y);
}

}  // namespace ashvale
