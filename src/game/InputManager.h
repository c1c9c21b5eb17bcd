#pragma once

#include <cstdint>

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

namespace ashvale {

class Cell;
class DrawnObject;

// The buttons the game reads, each an engine input button of that name.
enum class KeyInputID : std::int32_t { MainAction = 0, Spacebar = 1 };

// The game's pointer model over the engine's touches: one pointer position (the first finger, else
// the mouse) in screen and world space, the main action's edges, and the board object and cell under
// the pointer (looked up at most once a frame). It has no per-frame callback of its own: the late
// pass of the level runs LateUpdate_PlayingState, which steps the drag-and-drop driver while dragging
// is allowed and closes the frame. Static state, main thread only.
class InputManager {
 public:
  static constexpr float k_screenInchesToInitiateObjectDrag = 0.1f;

  // Whether the drag-and-drop driver runs (true at start).
  static inline bool allowDrag = true;

  // The pointer: touch 0 when there is a touch, else the mouse; whole pixels, truncated toward zero.
  static int MouseFingerX();
  static int MouseFingerY();
  static platform::Vector2 MouseFingerPosition();
  // The pointer mapped by the game camera onto the plane z = 0; the origin without a camera.
  static platform::Vector3 MouseFingerPositionWorldSpace();
  // The pointer stored by the last FinalUpdate.
  static platform::Vector2 LastMouseFingerPosition() { return m_lastMouseFingerPosition; }
  static platform::Vector3 LastMousePositionWorldSpace() { return m_lastMouseFingerPositionWorldSpace; }
  // The pointer's share of the screen's width and height.
  static float MouseFingerXPercent();
  static float MouseFingerYPercent();

  // Main action with a touch: held while touch 0 has not ended, just pressed when it began, just
  // released when it ended or was cancelled. Without a touch the engine's buttons answer (none in
  // the headless engine, so false).
  static bool IsDown(KeyInputID key);
  static bool InputJustPressed(KeyInputID key);
  static bool InputJustReleased(KeyInputID key);
  // True while exactly one touch is present (also in the frame it ends), else IsDown(MainAction).
  static bool MainActionDown();
  static int FingerCount() { return m_fingerCount; }

  // The board object under the pointer (cached until FinalUpdate), and the board cell there.
  static DrawnObject* ObjectUnderCursor();
  static Cell* CellUnderCursor();
  // Pixels to inches at the screen's dots per inch.
  static float ScreenToInches(float pixels);

  // The level's late pass: the touches, the drag-and-drop driver (while allowDrag), the frame's end.
  static void LateUpdate_PlayingState();
  static void UpdateTouches();
  // Stores the pointer as the last one and clears the per-frame caches.
  static void FinalUpdate();
  // Back to the state at start-up (a new session of the host, or a test).
  static void ResetState();

 private:
  static platform::Input* EngineInput();

  static inline int m_fingerCount = 0;
  static inline platform::Touch m_touch0;
  static inline platform::Touch m_touch1;
  static inline DrawnObject* m_objectUnderCursor = nullptr;
  static inline bool m_objectUnderCursorSet = false;
  static inline platform::Vector2 m_lastMouseFingerPosition;
  static inline platform::Vector3 m_lastMouseFingerPositionWorldSpace;
};

}  // namespace ashvale
