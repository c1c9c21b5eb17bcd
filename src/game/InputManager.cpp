/*
 * Turns the engine's touches, mouse, buttons and wheel into one pointer, a pinch zoom, hit-test
 * results and tap callbacks. UpdateTouches snapshots the fingers and the pinch measures, which the
 * zoom methods then use around the camera's move. The tap step reads the engine live and compares
 * it with the press point and the down flag kept from the frame before. FinalUpdate closes the
 * frame: current values become the last ones and cached hits are dropped. Displacements and pinch
 * changes are differences against those stored values, so anything reading them must run before
 * FinalUpdate.
 */
#include "game/InputManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "board/Board.h"
#include "board/BoardSceneUtils.h"
#include "board/DrawnObject.h"
#include "core/DebugSwitches.h"
#include "core/GlobalsSceneUtils.h"
#include "game/IGameObjectInputListener.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {
namespace {

// A cancelled touch counts as ended, so a finger the system takes away releases the main action
// just as a lifted one does.
bool IsEnded(platform::TouchPhase phase) {
  return phase == platform::TouchPhase::Ended || phase == platform::TouchPhase::Canceled;
}

}  // namespace

// These strings are the lookup names handed to GetAxis, so changing one here without the engine's
// axis setup makes that input stop answering.
const char* ToString(InputID id) {
  switch (id) {
    case InputID::MainAction:
      return "MainAction";
    case InputID::Spacebar:
      return "Spacebar";
    case InputID::MouseX:
      return "MouseX";
    case InputID::MouseY:
      return "MouseY";
    case InputID::MouseScrollWheel:
      return "MouseScrollWheel";
  }
  return "?";
}

// Same contract as above for GetButton, GetButtonDown and GetButtonUp.
const char* ToString(KeyInputID id) {
  switch (id) {
    case KeyInputID::MainAction:
      return "MainAction";
    case KeyInputID::Spacebar:
      return "Spacebar";
  }
  return "?";
}

// Null while no engine is current. Callers test for it and fall back to a neutral answer such as
// false, zero or the origin.
platform::Input* InputManager::EngineInput() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->input() : nullptr;
}

platform::Camera* InputManager::GameCamera() {
  // A registered source may still return null, for instance before its camera exists, and then the
  // main camera answers.
  if (s_gameCamera != nullptr)
    if (platform::Camera* camera = s_gameCamera()) return camera;
  return platform::Camera::Main();
}

platform::Vector3 InputManager::ScreenToWorld(const platform::Vector2& screen) {
  const platform::Camera* camera = GameCamera();
  if (!camera) return {};
  // The third component is the depth from the camera to the plane z = 0: a camera at z = -10
  // passes 10.
  return camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform().position().z});
}

// ---------------------------------------------------------------------------------------------
// The pointer

int InputManager::MouseFingerX() {
  return static_cast<int>(MouseFingerPosition().x);
}

int InputManager::MouseFingerY() {
  return static_cast<int>(MouseFingerPosition().y);
}

// Reads the engine directly, not m_touch0, so it is current even before UpdateTouches has run.
// Both coordinates pass through int, which makes them agree with MouseFingerX, MouseFingerY and
// the stored last position: 412.7 reads as 412, and movement inside one pixel gives no
// displacement.
platform::Vector2 InputManager::MouseFingerPosition() {
  const platform::Input* input = EngineInput();
  if (!input) return {};
  const platform::Vector2 raw = input->touchCount() > 0 ? input->GetTouch(0).position : input->mousePosition();
  return {static_cast<float>(static_cast<int>(raw.x)), static_cast<float>(static_cast<int>(raw.y))};
}

platform::Vector3 InputManager::MouseFingerPositionWorldSpace() {
  return ScreenToWorld({static_cast<float>(MouseFingerX()), static_cast<float>(MouseFingerY())});
}

// On a screen 1000 pixels wide with a camera rect width of 0.8 the divisor is 800, so x = 400
// gives 0.5. The result is not clamped: x = 900 gives 1.125.
float InputManager::MouseFingerXPercent() {
  platform::Engine* engine = platform::Engine::Current();
  const int screenWidth = engine ? std::max(1, engine->application().screenWidth) : 1;
  const platform::Camera* camera = GameCamera();
  const float viewportShare = camera ? camera->rect().width : 1.0f;
  const float width = viewportShare * static_cast<float>(screenWidth);
  return width > 0.0f ? static_cast<float>(MouseFingerX()) / width : 0.0f;
}

float InputManager::MouseFingerYPercent() {
  platform::Engine* engine = platform::Engine::Current();
  // At least 1, so a missing engine or a screen height of 0 cannot cause a division by zero.
  const int height = engine ? std::max(1, engine->application().screenHeight) : 1;
  return static_cast<float>(MouseFingerY()) / static_cast<float>(height);
}

// If FinalUpdate skipped some frames, this spans all of them, because the stored position is still
// the older one.
platform::Vector2 InputManager::MouseFingerFrameDisplacement() {
  return MouseFingerPosition() - Current().m_lastMouseFingerPosition;
}

platform::Vector3 InputManager::MouseFingerFrameDisplacementWorldSpace() {
  // The pinch is tested before the wheel, so the wheel is ignored while two fingers zoom. With a
  // zoom pan of 2 on x and the pointer going from world x 5 to 6, the result is 3.
  if (ZoomTouch_IsZooming())
    return Current().m_panDisplacementFromZooming + MouseFingerPositionWorldSpace() - Current().m_lastMouseFingerPositionWorldSpace;
  const platform::Input* input = EngineInput();
  // A turned wheel replaces the pointer's own move for that call: a vertical delta of 0.5 returns
  // (0.5, 0, 0) in world units.
  const float wheel = input ? input->mouseScrollDelta().y : 0.0f;
  // The wheel pans the maps sideways.
  if (std::fabs(wheel) >= 1e-6f) return {wheel, 0.0f, 0.0f};
  return MouseFingerPositionWorldSpace() - Current().m_lastMouseFingerPositionWorldSpace;
}

// ---------------------------------------------------------------------------------------------
// Buttons

bool InputManager::IsDown(KeyInputID key) {
  const platform::Input* input = EngineInput();
  if (!input) return false;
  // A touch is still listed in the frame it ends, so the count alone would report it as held; the
  // phase decides.
  if (key == KeyInputID::MainAction && input->touchCount() > 0) return !IsEnded(input->GetTouch(0).phase);
  return input->GetButton(ToString(key));
}

bool InputManager::InputJustPressed(KeyInputID key) {
  const platform::Input* input = EngineInput();
  if (!input) return false;
  if (key == KeyInputID::MainAction && input->touchCount() > 0)
    return input->GetTouch(0).phase == platform::TouchPhase::Began;
  return input->GetButtonDown(ToString(key));
}

bool InputManager::InputJustReleased(KeyInputID key) {
  const platform::Input* input = EngineInput();
  if (!input) return false;
  if (key == KeyInputID::MainAction && input->touchCount() > 0) return IsEnded(input->GetTouch(0).phase);
  return input->GetButtonUp(ToString(key));
}

// Differs from IsDown in the frame a lone finger lifts: this is still true there, while IsDown is
// already false. The drag test and the toolkit's touched object rely on that extra frame. With two
// or more touches the phase of touch 0 decides.
bool InputManager::MainActionDown() {
  const platform::Input* input = EngineInput();
  if (input && input->touchCount() == 1) return true;
  return IsDown(KeyInputID::MainAction);
}

// ---------------------------------------------------------------------------------------------
// Zoom

float InputManager::ZoomUnits() {
  if (Current().IsZoomDisabled) return 0.0f;
  // The change is divided by the mean side so that the same relative pinch zooms alike on
  // different resolutions. On a 2000 by 1000 screen the mean is 1500, and fingers moving 30 pixels
  // apart give 30 / 1500 * 2.5 = 0.05.
  if (ZoomTouch_IsZooming()) {
    platform::Engine* engine = platform::Engine::Current();
    const float meanSide =
        engine ? static_cast<float>(engine->application().screenWidth + engine->application().screenHeight) * 0.5f
               : 0.0f;
    return meanSide > 0.0f ? Current().m_touchZoomChange / meanSide * kFingerZoomConversionFactor : 0.0f;
  }
  const platform::Input* input = EngineInput();
  return input ? input->GetAxis(ToString(InputID::MouseScrollWheel)) : 0.0f;
}

// Must run after UpdateTouches has set the pinch centre and before the camera changes. PostZoom
// maps the same screen point again, so the difference between the two world points comes from the
// camera alone.
void InputManager::PreZoom() {
  if (Current().m_fingerCount == 2) Current().m_zoomFingerCenterWorldPreZoom = ScreenToWorld(Current().m_zoomTouchCenter);
}

void InputManager::PostZoom() {
  // Without exactly two fingers there is no pinch centre to compare, and the stored pan is left as
  // it was.
  if (Current().m_fingerCount != 2) return;
  Current().m_zoomFingerCenterWorldPostZoom = ScreenToWorld(Current().m_zoomTouchCenter);
  Current().m_panDisplacementFromZooming = Current().m_zoomFingerCenterWorldPostZoom - Current().m_zoomFingerCenterWorldPreZoom;
}

// Clears the pan of an earlier zoom step; otherwise a pinch held still would go on adding it to
// each frame's world displacement.
void InputManager::ZoomSkipped() {
  Current().m_panDisplacementFromZooming = {};
}

// ---------------------------------------------------------------------------------------------
// Hit tests

DrawnObject* InputManager::ObjectUnderCursor() {
  // The separate flag is needed because null is a valid result: without it, a pointer over nothing
  // would repeat the lookup on each call.
  if (!Current().m_objectUnderCursorSet) {
    Current().m_objectUnderCursor = BoardSceneUtils::GetObjectUnderScreenPoint(Current().m_board.Played(), static_cast<float>(MouseFingerX()),
                                                                     static_cast<float>(MouseFingerY()));
    Current().m_objectUnderCursorSet = true;
  }
  return Current().m_objectUnderCursor;
}

platform::GameObject* InputManager::GameObjectUnderCursor() {
  // The pointer position is sampled by the first call after FinalUpdate's clearing; later calls
  // get that same answer even if the pointer or camera has moved since.
  if (!Current().m_gameObjectUnderCursorSet) {
    Current().m_gameObjectUnderCursor = GlobalsSceneUtils::GetGameObjectUnderScreenPoint(static_cast<float>(MouseFingerX()),
                                                                               static_cast<float>(MouseFingerY()));
    Current().m_gameObjectUnderCursorSet = true;
  }
  return Current().m_gameObjectUnderCursor;
}

// Not cached, unlike the two lookups above: each call maps the pointer through the camera as it
// stands, so the answer can change once the camera has moved.
Cell* InputManager::CellUnderCursor() {
  const Board* board = Current().m_board.Played();
  if (!board) return nullptr;
  const platform::Vector3 world = MouseFingerPositionWorldSpace();
  return board->GetCell(world.x, world.y);
}

bool InputManager::InCullingMask(int layer, std::uint32_t cullingMask) {
  // Wraps any layer into 0 to 31, so the shift below is defined for negative and large values too:
  // 33 tests bit 1 and -1 tests bit 31.
  const int bit = ((layer % 32) + 32) % 32;
  return (cullingMask & (1u << static_cast<unsigned>(bit))) != 0;
}

float InputManager::ScreenToInches(float pixels) {
  platform::Engine* engine = platform::Engine::Current();
  const float dpi = engine ? engine->application().screenDpi : 0.0f;
  // 32 pixels at 320 dots per inch are 0.1 inch. An unknown density gives 0, which also means
  // MouseFingerMovementIsDrag cannot report a drag on such a screen.
  return dpi > 0.0f ? pixels / dpi : 0.0f;
}

namespace {

platform::EventSystem* UIEventSystem() {
  const platform::Engine* engine = platform::Engine::Current();
  return engine ? platform::EventSystem::Current(*engine) : nullptr;
}

// The finger of the main touch (touch 0), or none.
std::optional<int> MainFinger(const platform::Input* input) {
  if (!input || input->touchCount() == 0) return std::nullopt;
  return input->GetTouch(0).fingerId;
}

}  // namespace

// Unlike the touched objects, this does not ask whether the main action is down. With a mouse and
// no touch it returns null.
platform::GameObject* InputManager::NGUI_MouseHoveredObject() {
  const platform::EventSystem* events = UIEventSystem();
  const std::optional<int> finger = MainFinger(EngineInput());
  return events && finger ? events->HoveredObject(*finger, platform::UIKind::Toolkit) : nullptr;
}

platform::GameObject* InputManager::NGUI_TouchedObject() {
  // Asked every late update: without a touch there is no event system to find.
  const std::optional<int> finger = MainFinger(EngineInput());
  // MainActionDown stays true in the frame a lone finger lifts, so the interface keeps its claim
  // through the release and the scene does not take that release as a tap.
  if (!finger || !MainActionDown()) return nullptr;
  const platform::EventSystem* events = UIEventSystem();
  return events ? events->PressedObject(*finger, platform::UIKind::Toolkit) : nullptr;
}

platform::GameObject* InputManager::UGUI_TouchedObject() {
  // Asked every late update: without a touch there is no event system to find.
  const std::optional<int> finger = MainFinger(EngineInput());
  if (!finger || !MainActionDown()) return nullptr;
  const platform::EventSystem* events = UIEventSystem();
  return events ? events->PressedObject(*finger, platform::UIKind::EngineUI) : nullptr;
}

bool InputManager::NGUI_HasPriority() {
  // Touch only: the hovered object would count under the mouse's control scheme, which this build
  // does not have.
  const platform::GameObject* touched = NGUI_TouchedObject();
  if (!touched) return false;
  if (IsActiveTouchOverUgui()) return true;
  const platform::UIRoot* root = platform::UIRoot::RootOf(*touched);
  const platform::Camera* camera = root ? root->camera() : nullptr;
  if (!camera || InCullingMask(touched->layer(), camera->cullingMask())) return true;
  // Reached when the root's camera does not show the object's layer. Layer 5 under a mask of 1 has
  // priority only if the object carries a button.
  return touched->GetComponent<platform::UIButton>() != nullptr;
}

bool InputManager::IsActiveTouchOverUgui() {
  return IsScreenPosOverUgui(MouseFingerPosition());
}

bool InputManager::IsScreenPosOverUgui(const platform::Vector2& screenPoint) {
  return GlobalsSceneUtils::IsScreenPosOverUgui(screenPoint);
}

// ---------------------------------------------------------------------------------------------
// Per-frame steps

void InputManager::LateUpdate_WorldMap() {
  // Fills the finger count and pinch fields that the zoom methods read later in the frame; the tap
  // step below does not depend on them.
  UpdateTouches();
  UpdateGameObjectTaps();
}

// The stored touches are not cleared when fingers lift, so m_fingerCount tells whether they are
// current. A missing engine input counts as zero fingers, which also keeps the reads below from
// using a null input.
void InputManager::UpdateTouches() {
  const platform::Input* input = EngineInput();
  Current().m_fingerCount = input ? input->touchCount() : 0;
  if (Current().m_fingerCount >= 1) Current().m_touch0 = input->GetTouch(0);
  if (Current().m_fingerCount >= 2) {
    Current().m_touch1 = input->GetTouch(1);
    Current().m_currentZoomFingerSeparation = platform::Vector2::Distance(Current().m_touch0.position, Current().m_touch1.position);
  }
  // Exactly two fingers pinch; a third finger stops the pinch.
  Current().m_zoomTouchThisFrame = Current().m_fingerCount == 2;
  // The midpoint of the two fingers: (100, 200) and (300, 400) give (200, 300).
  if (Current().m_zoomTouchThisFrame) Current().m_zoomTouchCenter = Current().m_touch0.position + (Current().m_touch1.position - Current().m_touch0.position) * 0.5f;
  // Needs the flag set above. The first frame of a pinch records just its separation: 200 pixels
  // in that frame and 230 in the next give a change of 30, with no jump at the start.
  if (ZoomTouch_IsZooming()) Current().m_touchZoomChange = Current().m_currentZoomFingerSeparation - Current().m_prevZoomFingerSeparation;
}

void InputManager::FinalUpdate() {
  // While the older toolkit owns the pointer the board's frame measures from its last own frame.
  if (NGUI_HasPriority()) return;
  // After this line MouseFingerFrameDisplacement is zero until the pointer moves again, which is
  // why this step comes last.
  Current().m_lastMouseFingerPosition = MouseFingerPosition();
  // Mapped through the camera after its move, so the camera's own motion this frame is not taken
  // for pointer motion in the next one.
  Current().m_lastMouseFingerPositionWorldSpace = MouseFingerPositionWorldSpace();
  Current().m_objectUnderCursor = nullptr;
  Current().m_objectUnderCursorSet = false;
  Current().m_gameObjectUnderCursor = nullptr;
  Current().m_gameObjectUnderCursorSet = false;
  Current().m_zoomTouchLastFrame = Current().m_zoomTouchThisFrame;
  // Carried over only when two or more fingers were down, the case in which UpdateTouches measured
  // a separation.
  if (Current().m_fingerCount > 1) Current().m_prevZoomFingerSeparation = Current().m_currentZoomFingerSeparation;
}

void InputManager::UpdateGameObjectTaps() {
  if (platform::Engine* engine = platform::Engine::Current())
    Current().m_tapTimer.Update(static_cast<float>(engine->clock().deltaTime()));
  const bool down = MainActionDown();
  // The press point is stored on the frame the main action goes down, before the tap pass below,
  // whose drag test measures from it.
  if (down && !Current().m_mainActionDownLastFrame) Current().m_originalClickPoint = MouseFingerPosition();
  UpdateGameObjectTaps_Main();
  // Written after the tap pass: on a mouse release MainActionDown is already false, and the old
  // flag is what lets the drag test still measure that frame.
  Current().m_mainActionDownLastFrame = down;
}

// A press on an object arms it, later frames over the same object send Held, and lifting the
// finger sends Released, then Tapped or DoubleTapped if the press was short and still. One timer
// serves as both the longest tap and the longest gap between two taps, since presses and taps both
// restart it.
void InputManager::UpdateGameObjectTaps_Main() {
  if (NGUI_HasPriority()) {
    // An object that was being held is dropped here without a Released call.
    ClearTapState();
    return;
  }
  // The raycast under the finger is made only while it is down: a frame without a touch asks none.
  platform::GameObject* under = IsDown(KeyInputID::MainAction) ? GameObjectUnderCursor() : nullptr;
  if (under) {
    if (InputJustPressed(KeyInputID::MainAction)) {
      Current().m_tapTimer.Reset();
      Current().m_activeGameObject = under;
      return;
    }
    // The handle yields null once its object is gone, so a destroyed object cannot match the one
    // under the finger.
    if (under == Current().m_activeGameObject.Get()) {
      Notify(under, &IGameObjectInputListener::On_GameObject_Held);
      return;
    }
    // The finger slid onto another object, or came down elsewhere first. The pressed object is
    // forgotten without a Released call, and the new one is not armed until a fresh press.
    ClearTapState();
    return;
  }
  if (InputJustReleased(KeyInputID::MainAction) && Current().m_activeGameObject) {
    platform::GameObject* active = Current().m_activeGameObject.Get();
    // Sent before the tap is judged, so a long press or a drag that ends off any hit still reports
    // its release.
    Notify(active, &IGameObjectInputListener::On_GameObject_Released);
    // A press that outlasted the timer, or moved too far, ends as a release with no tap. The
    // active object stays set until a later pass clears or replaces it.
    if (Current().m_tapTimer.Done() || MouseFingerMovementIsDrag()) return;
    if (Current().m_previouslyTappedObject_ForDoubleTap.Get() == active) {
      Notify(active, &IGameObjectInputListener::On_GameObject_DoubleTapped);
      ClearTapState();
      Current().m_tapTimer.Reset();
      return;
    }
    Notify(active, &IGameObjectInputListener::On_GameObject_Tapped);
    // Remembered for the next release: a second tap on this object counts as double if its press
    // comes before the timer restarted below runs out.
    Current().m_previouslyTappedObject_ForDoubleTap = active;
    Current().m_tapTimer.Reset();
    return;
  }
  if (under) Notify(under, &IGameObjectInputListener::On_GameObject_Hovered);
  ClearTapState();
}

void InputManager::ClearTapState() {
  Current().m_activeGameObject.Reset();
  // Idle frames call this too, so the earlier tap must survive while the timer runs. After a tap
  // at 0.2 seconds, a press at 0.5 can still become a double tap; by 0.9 the 0.6 seconds are over
  // and the object is forgotten.
  if (Current().m_tapTimer.Done()) Current().m_previouslyTappedObject_ForDoubleTap.Reset();
}

// Taking the callback as a member pointer gives all notifications one path, where objects without
// a listener are silently passed over.
void InputManager::Notify(platform::GameObject* object, void (IGameObjectInputListener::*call)()) {
  if (!object) return;
  if (IGameObjectInputListener* listener = object->GetComponent<IGameObjectInputListener>()) (listener->*call)();
}

bool InputManager::MouseFingerMovementIsDrag() {
  // The flag from the frame before keeps the test working in the release frame. At 320 dots per
  // inch the finger must move more than 32 pixels from the press point.
  if (!MainActionDown() && !Current().m_mainActionDownLastFrame) return false;
  const float pixels = platform::Vector2::Distance(MouseFingerPosition(), Current().m_originalClickPoint);
  return ScreenToInches(pixels) > k_screenInchesToInitiateObjectDrag;
}

// The board set by UseBoard and the camera source are wiring, not session state, and are kept. A
// new per-session field must be reset here as well, or it leaks into the next session.
void InputManager::ResetState() {
  Current().allowDrag = true;
  Current().IsZoomDisabled = false;
  Current().m_fingerCount = 0;
  Current().m_touch0 = {};
  Current().m_touch1 = {};
  Current().m_objectUnderCursor = nullptr;
  Current().m_objectUnderCursorSet = false;
  Current().m_gameObjectUnderCursor = nullptr;
  Current().m_gameObjectUnderCursorSet = false;
  Current().m_lastMouseFingerPosition = {};
  Current().m_lastMouseFingerPositionWorldSpace = {};
  Current().m_touchZoomChange = 0.0f;
  Current().m_zoomTouchLastFrame = false;
  Current().m_zoomTouchThisFrame = false;
  Current().m_currentZoomFingerSeparation = 0.0f;
  Current().m_prevZoomFingerSeparation = 0.0f;
  Current().m_zoomTouchCenter = {};
  Current().m_zoomFingerCenterWorldPreZoom = {};
  Current().m_zoomFingerCenterWorldPostZoom = {};
  Current().m_panDisplacementFromZooming = {};
  Current().m_activeGameObject.Reset();
  Current().m_previouslyTappedObject_ForDoubleTap.Reset();
  Current().m_tapTimer = Timer(k_tapTimerSeconds);
  Current().m_originalClickPoint = {};
  Current().m_mainActionDownLastFrame = false;
}

// ---------------------------------------------------------------------------------------------
// Diagnostics

void InputManager::DEBUG_PrintInput() {
  if (DEBUG::PrintInput) {
    DEBUG_LogInput(InputID::Spacebar);
    DEBUG_LogInput(InputID::MouseScrollWheel);
    DEBUG_LogInput(InputID::MainAction);
  }
  if (DEBUG::PrintMouseCoords) {
    DEBUG_LogInput(InputID::MouseX);
    DEBUG_LogInput(InputID::MouseY);
  }
}

void InputManager::DEBUG_LogInput(InputID id) {
  const platform::Input* input = EngineInput();
  const float value = input ? input->GetAxis(ToString(id)) : 0.0f;
  // An axis at rest reads exactly 0 and is skipped, so the log holds just actual input.
  if (value == 0.0f) return;
  platform::EngineLog::Log(std::string("Input: [") + ToString(id) + " - " + std::to_string(value) + "]");
}

}  // namespace ashvale
