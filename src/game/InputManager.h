#pragma once

#include <cstdint>
#include <utility>

#include "core/ContextSlot.h"
#include "core/Timer.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Camera;
class GameObject;
}  // namespace platform

namespace ashvale {

class Cell;
class DrawnObject;
class IGameObjectInputListener;

// The engine input axes the game reads, each an axis of that name.
enum class InputID : std::int32_t { MainAction = 0, Spacebar = 1, MouseX = 2, MouseY = 3, MouseScrollWheel = 4 };
// The buttons the game reads, each an engine input button of that name.
enum class KeyInputID : std::int32_t { MainAction = 0, Spacebar = 1 };

const char* ToString(InputID id);
const char* ToString(KeyInputID id);

// The game's pointer model over the engine's touches: one pointer position (the first finger, else
// the mouse) in screen, percent and world space and its frame displacement; the two-finger pinch
// with its centre and change; the main action's edges; the board object, scene object and cell
// under the pointer (each looked up at most once a frame); whether the interface owns the pointer;
// and a small recogniser of taps, double taps, holds, releases and hovers on scene objects that
// listen for them. It has no per-frame callback of its own: the game root's late pass runs
// MasterObjectMover::LateUpdate_PlayingState in a level (LateUpdate_WorldMap on the maps), then the
// camera, then FinalUpdate. A member of the game context (its calls reach the context in use); main
// thread only.
class InputManager {
 public:
  // The manager the calls reach: the game context's in use, else the process one.
  static InputManager& Current() { return ContextSlot<InputManager>::Current(); }
  InputManager() = default;
  InputManager(const InputManager&) = delete;
  InputManager& operator=(const InputManager&) = delete;
  static constexpr float kFingerZoomConversionFactor = 2.5f;
  static constexpr float k_screenInchesToInitiateObjectDrag = 0.1f;
  static constexpr float k_tapTimerSeconds = 0.6f;

  // Whether the drag-and-drop driver runs (true at start).
  bool allowDrag = true;
  // Suppresses all zoom input (a cinematic sets it while it plays).
  bool IsZoomDisabled = false;
  // The same of the manager the calls reach.
  static bool DragAllowed() { return Current().allowDrag; }
  static void SetZoomDisabled(bool disabled) { Current().IsZoomDisabled = disabled; }

  // The board whose objects and cells the pointer's hit tests find (the game's board in play unless
  // the root hands another).
  void UseBoard(PlayedBoard board) { m_board = std::move(board); }

  // --- The pointer ---
  // Touch 0 when there is a touch, else the mouse; whole pixels, truncated toward zero.
  static int MouseFingerX();
  static int MouseFingerY();
  static platform::Vector2 MouseFingerPosition();
  static platform::Vector2 Touch0Position() { return Current().m_touch0.position; }
  static platform::Vector2 Touch1Position() { return Current().m_touch1.position; }
  // The pointer mapped by the game camera onto the plane z = 0; the origin without a camera.
  static platform::Vector3 MouseFingerPositionWorldSpace();
  // The pointer's x share of the game camera's viewport width and y share of the screen height.
  static float MouseFingerXPercent();
  static float MouseFingerYPercent();
  // The pointer stored by the last FinalUpdate that ran.
  static int LastMouseX() { return static_cast<int>(Current().m_lastMouseFingerPosition.x); }
  static int LastMouseY() { return static_cast<int>(Current().m_lastMouseFingerPosition.y); }
  static platform::Vector2 LastMouseFingerPosition() { return Current().m_lastMouseFingerPosition; }
  static platform::Vector3 LastMousePositionWorldSpace() { return Current().m_lastMouseFingerPositionWorldSpace; }
  // The pointer's move since the last stored position, in pixels and in world space (the camera's
  // drag: while pinching it includes the pan the zoom caused; a turned wheel pans sideways).
  static platform::Vector2 MouseFingerFrameDisplacement();
  static platform::Vector3 MouseFingerFrameDisplacementWorldSpace();
  // The camera the input is read through: the camera manager's, else the engine's main camera.
  static platform::Camera* GameCamera();
  // Where the camera manager's camera is found (the manager names itself when it is made).
  static void UseGameCameraOf(platform::Camera* (*source)()) { s_gameCamera = source; }

  // --- Buttons ---
  // Main action with a touch: held while touch 0 has not ended, just pressed when it began, just
  // released when it ended or was cancelled. Without a touch the engine button of that name answers.
  static bool IsDown(KeyInputID key);
  static bool InputJustPressed(KeyInputID key);
  static bool InputJustReleased(KeyInputID key);
  // True while exactly one touch is present (also in the frame it ends), else IsDown(MainAction).
  static bool MainActionDown();
  static bool SpacebarDown() { return IsDown(KeyInputID::Spacebar); }
  static int FingerCount() { return Current().m_fingerCount; }

  // --- Zoom ---
  // Two touches in the last frame and in this one.
  static bool ZoomTouch_IsZooming() { return Current().m_zoomTouchLastFrame && Current().m_zoomTouchThisFrame; }
  static float TouchZoomChange() { return ZoomTouch_IsZooming() ? Current().m_touchZoomChange : 0.0f; }
  static platform::Vector2 ZoomTouchCenter() { return Current().m_zoomTouchCenter; }
  // Positive units zoom in. 0 while zoom is disabled; while pinching the change of the finger
  // separation over the screen's mean side times 2.5; otherwise the wheel axis.
  static float ZoomUnits();
  // Called by the camera around each zoom step, and in each frame without one.
  static void PreZoom();
  static void PostZoom();
  static void ZoomSkipped();
  static platform::Vector3 PanDisplacementFromZooming() { return Current().m_panDisplacementFromZooming; }

  // --- Hit tests ---
  // The board object under the pointer (cached until FinalUpdate).
  static DrawnObject* ObjectUnderCursor();
  // The scene object of the 2D collider under the pointer (cached until FinalUpdate).
  static platform::GameObject* GameObjectUnderCursor();
  // The board cell at the pointer's world point; none off the board.
  static Cell* CellUnderCursor();
  static bool InCullingMask(int layer, std::uint32_t cullingMask);
  // Pixels to inches at the screen's dots per inch (0 without a screen density).
  static float ScreenToInches(float pixels);

  // --- Interface ownership ---
  // What the UI's event system holds of the pointer (none without an event system). A touch that
  // begins on the UI is the UI's: the touched objects are the ones the main touch began on, while
  // the main action is down. The hovered object is the toolkit object under the main touch.
  static platform::GameObject* NGUI_MouseHoveredObject();
  static platform::GameObject* NGUI_TouchedObject();
  static platform::GameObject* UGUI_TouchedObject();
  // The older toolkit has the pointer: it has a touched object and that object is over the engine
  // UI, on a layer its root's camera shows (a root without a camera shows every layer) or a button.
  static bool NGUI_HasPriority();
  // The engine interface lies under the pointer / under the screen point.
  static bool IsActiveTouchOverUgui();
  static bool IsScreenPosOverUgui(const platform::Vector2& screenPoint);

  // --- Per-frame steps ---
  // On the maps: the touches and the taps on scene objects.
  static void LateUpdate_WorldMap();
  static void UpdateTouches();
  static void UpdateGameObjectTaps();
  // The frame's last input step: the pointer kept as the last one, the per-frame caches cleared
  // and the pinch state carried on (nothing while the older toolkit has priority).
  static void FinalUpdate();
  // Back to the state at start-up (a new session of the host, or a test).
  static void ResetState();

  // A press and hold moved more than 0.1 inch from where the main action went down.
  static bool MouseFingerMovementIsDrag();

  // Diagnostics: the axes to the log while the developer switches ask for them.
  static void DEBUG_PrintInput();
  static void DEBUG_LogInput(InputID id);

 private:
  PlayedBoard m_board;
  static platform::Input* EngineInput();
  static void UpdateGameObjectTaps_Main();
  static void ClearTapState();
  static void Notify(platform::GameObject* object, void (IGameObjectInputListener::*call)());
  static platform::Vector3 ScreenToWorld(const platform::Vector2& screen);

  static inline platform::Camera* (*s_gameCamera)() = nullptr;
  int m_fingerCount = 0;
  platform::Touch m_touch0;
  platform::Touch m_touch1;
  DrawnObject* m_objectUnderCursor = nullptr;
  bool m_objectUnderCursorSet = false;
  platform::GameObject* m_gameObjectUnderCursor = nullptr;
  bool m_gameObjectUnderCursorSet = false;
  platform::Vector2 m_lastMouseFingerPosition;
  platform::Vector3 m_lastMouseFingerPositionWorldSpace;

  float m_touchZoomChange = 0.0f;
  bool m_zoomTouchLastFrame = false;
  bool m_zoomTouchThisFrame = false;
  float m_currentZoomFingerSeparation = 0.0f;
  float m_prevZoomFingerSeparation = 0.0f;
  platform::Vector2 m_zoomTouchCenter;
  platform::Vector3 m_zoomFingerCenterWorldPreZoom;
  platform::Vector3 m_zoomFingerCenterWorldPostZoom;
  platform::Vector3 m_panDisplacementFromZooming;

  platform::Handle<platform::GameObject> m_activeGameObject;
  platform::Handle<platform::GameObject> m_previouslyTappedObject_ForDoubleTap;
  Timer m_tapTimer{k_tapTimerSeconds};
  platform::Vector2 m_originalClickPoint;
  bool m_mainActionDownLastFrame = false;
};

}  // namespace ashvale
