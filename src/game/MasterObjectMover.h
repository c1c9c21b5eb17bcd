#pragma once

#include <cstdint>

#include "board/IDragAndDropDriver.h"
#include "core/Timer.h"
#include "game/GameRoot.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;

// What a press on the board currently means to the drag-and-drop driver.
enum class ObjectMovementStateID : std::int32_t {
  None = 0,
  ObjectSelected_MouseDown = 1,
  ObjectSelected_NoMouseDown = 2,
  ObjectSelected_ReclickMouseDownOnSameObject = 3,
  ObjectSelected_ReclickMouseDownOnNothingSelectable = 4,
  ObjectSelected_ReclickMouseDownOnNewSelectableObject = 5,
  MonsterSelected_ReclickMouseDownOnNonMonster = 6,
  ObjectSwapTriggered_MouseStillDown = 7,
  ObjectDragging = 8,
};

// The drag-and-drop driver: decides what a press on the board means (select an object, tap or
// double-tap it, drag and drop it, send a selected object to an empty spot by tapping there, or swap
// it with another) and calls the drawn object's own operations for each. A drag starts once the
// finger has moved more than 0.1 inch from the press; a second tap on the same object within the
// 0.6 s tap window is a double tap. While dragging, the finger (with the grab offset kept) is turned
// each frame into the meta cell of the object's size centred under it, which the object re-targets
// to. It leaves the press to the camera while the view is dragged or pinched, and ignores a press
// that began over a dialog until its release. A plain singleton, created on first use; its late step
// runs in the level's late input pass. Main thread only.
class MasterObjectMover final : public IDragAndDropDriver {
 public:
  static constexpr float k_screenInchesToInitiateObjectDrag = 0.1f;
  static constexpr float k_suppressSelectWithinPercentOfScreenEdge = 0.035f;
  static constexpr float k_tapTimerSeconds = 0.6f;
  // Tapping a second object swaps it with the selected one; pressing another selectable object
  // selects it at once. Nothing in the game changes them.
  static inline bool AllowTapTapToSwapObjects = false;
  static inline bool MouseDownOnNewObjectAlwaysSelectsNewObject = true;

  // The driver; the game's board context names it as the boards' drag-and-drop driver.
  static MasterObjectMover& Instance();
  ~MasterObjectMover() override;
  MasterObjectMover(const MasterObjectMover&) = delete;
  MasterObjectMover& operator=(const MasterObjectMover&) = delete;

  // The game root whose level the driver plays in (where the player is decides the dead-land meter);
  // bound by the root when it installs the board hooks.
  void BindRoot(GameRootLink root) { m_root = std::move(root); }
  // The board whose objects it moves (the game's board in play unless the root hands another).
  void BindBoard(PlayedBoard board) { m_board = std::move(board); }

  // The level's late input pass: the touches, the driver's step (while InputManager::allowDrag),
  // the taps on scene objects.
  static void LateUpdate_PlayingState();
  // The per-frame step.
  void LateUpdate_Custom();
  // At every scene change: idle, no active or previous object, no taps counted.
  void SceneChangeCleanup();

  // The state goes to None; an active object becomes the previous one and, unless the call comes
  // from its own Deselect, is deselected.
  void DeselectActiveObject(FromObjectDeselect calledFromDrawnObjectDeselect);
  void DeselectIfActiveObject(DrawnObject& object, FromObjectDeselect calledFromDrawnObjectDeselect) override;
  platform::Vector3 MouseFingerPositionWorldSpace() const override;

  // An object is active, the main action is held and the pointer is over another object (or none).
  static bool HasSelectedObjectAndClickOnDifferentObject();
  bool IgnoringInputUntilMouseUp() const { return m_ignoringInputUntilMouseUp; }
  // An object is active and being dragged.
  static bool IsDraggingObject();
  // The pointer's x share of the camera viewport and y share of the screen lie within [0.035, 0.965].
  static bool MainActionResidesInsideSelectionArea();
  // The main action is held and either the scroll lock is on or the pointer is in the selection area.
  static bool MainActionDownInsideSelectionArea();

  ObjectMovementStateID State() const { return m_state; }
  DrawnObject* ActiveObject() const { return m_activeObject.Get(); }
  DrawnObject* PreviousObject() const { return m_previousObject.Get(); }
  int NumTaps() const { return m_numTaps; }

 private:
  GameRootLink m_root;
  PlayedBoard m_board;
  MasterObjectMover();

  void LateUpdate_None();
  // A touch on dead land of a home, event or challenge area, or on immune land, shows its meter.
  void CheckForTouchingDeadLand();
  void LateUpdate_ObjectSelected_MouseDown();
  void LateUpdate_ObjectSelected_NoMouseDown();
  void LateUpdate_ObjectSelected_ReclickMouseDownOnSameObject();
  void LateUpdate_ObjectSelected_ReclickMouseDownOnNothingSelectable();
  void LateUpdate_ObjectSelected_ReclickMouseDownOnNewSelectableObject();
  void LateUpdate_MonsterSelected_ReclickMouseDownOnNonMonster();
  void LateUpdate_ObjectSwapTriggered_MouseStillDown();
  void LateUpdate_ObjectDragging();
  void LateUpdate_ObjectSelected_ReclickMouseDownOnNothingSelectable_MouseReleased_TryRelocateObject();

  void TrySelectObject(DrawnObject* target);
  void RecordOriginalClickPointAndOffset();
  // False (after deselecting) when the active object is gone, dying or flying to the interface.
  bool VerifyActiveObject();
  bool MovedFarEnoughToInitiateDrag() const;
  void TryInitiatingObjectDrag();
  bool CheckForDoubleTapOn(DrawnObject& object);
  void ResetTapCountAndTimer();
  // Keeps the active object selected, waiting for the next press, with a fresh tap count.
  void KeepSelectedAwaitingPress();
  // True (and cleared, keeping the selection) when the release follows a drag or pinch.
  bool ConsumeRecentDragOrScale();
  void AdvanceTapTimer();
  // The pointer plus the grab offset, truncated to whole pixels.
  int OffsetMouseX() const;
  int OffsetMouseY() const;

  Timer m_tapTimer{k_tapTimerSeconds};
  ObjectMovementStateID m_state = ObjectMovementStateID::None;
  platform::Vector2 m_originalClickPoint;
  platform::Vector2 m_originalClickPointOffsetFromRoot;
  bool k_useOffsetMousePosition = true;
  platform::Handle<DrawnObject> m_activeObject;
  platform::Handle<DrawnObject> m_previousObject;
  int m_numTaps = 0;
  bool m_playerRecentlyDraggedOrScaled = false;
  // A press that began while a dialog showed, ignored until its release.
  bool m_ignoringInputUntilMouseUp = false;
};

}  // namespace ashvale
