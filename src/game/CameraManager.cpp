/*
 * Moves the scene's camera through a state machine. Commands such as SetFollowTarget, CenterAt and
 * SwoopTo record a target or point, an offset and a state; LateUpdate_Custom then carries them out
 * step by step, followed by zoom, the bounds spring and shake. A press takes the camera from Idle
 * through PreDragBuffer and Drag to DragResidual and back. One manager is active at a time, held
 * in s_instance, and the static functions work through it, so they find no camera when none is
 * active.
 */
#include "game/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "board/Component_ShakeWatcher.h"
#include "board/DrawnObject.h"
#include "board/Tween.h"
#include "core/DebugSwitches.h"
#include "game/InputManager.h"
#include "game/MasterObjectMover.h"
#include "game/SceneID.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

using S = CameraStateID;

// The tolerance is absolute and lies around zero, so tiny float noise in the wheel reading does
// not count as a turn.
bool Approximately(float value) {
  return std::fabs(value) < 1e-6f;
}

float FrameTime(const platform::Engine& engine) {
  return static_cast<float>(engine.clock().deltaTime());
}

}  // namespace

const char* ToString(CameraStateID state) {
  switch (state) {
    case S::Idle:
      return "Idle";
    case S::PreDragBuffer:
      return "PreDragBuffer";
    case S::Drag:
      return "Drag";
    case S::DragResidual:
      return "DragResidual";
    case S::GlideToFollowTarget:
      return "GlideToFollowTarget";
    case S::Follow:
      return "Follow";
    case S::JumpToObject:
      return "JumpToObject";
    case S::JumpToPosition:
      return "JumpToPosition";
    case S::GlideToPosition:
      return "GlideToPosition";
  }
  // Reached by a value that has no case above. Without a default label the compiler can warn when
  // a new state is not handled.
  return "?";
}

// Keyed by scene name. The transparent comparator lets find take a plain C string without building
// a std::string, and the local static is built on first use.
const std::map<std::string, float, std::less<>>& CameraManager::s_residualDragTimesPerScene() {
  static const std::map<std::string, float, std::less<>> times = {
      {ToString(SceneID::Scene_Level), 0.5f},
      {ToString(SceneID::Scene_WorldMap), 1.5f},
      {ToString(SceneID::Scene_DragonMissions_WorldMap), 1.5f},
  };
  return times;
}

// No engine ticks are asked for, so the camera advances when other code calls LateUpdate_Custom.
// The input gets a function, not a camera pointer, and so follows each change of the active
// manager.
CameraManager::CameraManager() : platform::Component(platform::Ticks::None) {
  // The input reads through the active manager's camera.
  InputManager::UseGameCameraOf(&CameraManager::Camera);
}

// The test matters when a new manager has become active before the old one goes: the old one must
// not clear its successor. After OnDestroy has run for the active manager, this does nothing.
CameraManager::~CameraManager() {
  if (s_instance == this) MakeActive(nullptr);
}

// Keeps the three users of the active manager in step: the static functions here, the camera
// motions and CameraDragState. The lambdas look up the camera and the shake probe at each call, so
// they hold no pointer to an earlier manager. A null manager clears everything.
void CameraManager::MakeActive(CameraManager* manager) {
  s_instance = manager;
  // The camera motions find the active manager's camera and shake probe through these.
  Tween::SetCameraTargets({[]() -> platform::GameObject* {
                             platform::Camera* camera = Camera();
                             return camera ? &camera->gameObject() : nullptr;
                           },
                           []() -> platform::GameObject* {
                             Component_ShakeWatcher* watcher = ShakeHandler();
                             return watcher ? &watcher->gameObject() : nullptr;
                           }});
  SetActive(manager);
}

void CameraManager::Awake() {
  MakeActive(this);
  // A camera that was set beforehand is kept. The size read next is the base for
  // ZoomCounteractionScale, so it must be taken before any zoom changes it.
  if (!m_camera) m_camera = gameObject().GetComponent<platform::Camera>();
  StartingZoom = m_camera ? m_camera->orthographicSize() : 0.0f;
}

void CameraManager::OnDestroy() {
  if (s_instance == this) MakeActive(nullptr);
}

platform::Camera* CameraManager::Camera() {
  return s_instance ? s_instance->m_camera : nullptr;
}

Component_ShakeWatcher* CameraManager::ShakeHandler() {
  return s_instance ? s_instance->m_shakeHandler.Get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Queries

platform::Vector3 CameraManager::Position() const {
  return transform().position();
}

void CameraManager::SetPosition(const platform::Vector3& position) {
  transform().SetPosition(position);
}

float CameraManager::Zoom() const {
  return m_camera ? m_camera->orthographicSize() : 0.0f;
}

void CameraManager::SetZoom(float size) {
  if (m_camera) m_camera->SetOrthographicSize(size);
}

// The factor by which something must grow to keep its size on screen: a start size of 5 and a
// present size of 10 give 2. With no starting size it is 1, which avoids a division by zero.
float CameraManager::ZoomCounteractionScale() const {
  return StartingZoom != 0.0f ? Zoom() / StartingZoom : 1.0f;
}

// The depth is the camera's distance to the plane z = 0, where the result lies for a camera
// looking along z: at z = -10 the depth is 10. Without a camera the answer is the origin.
platform::Vector3 CameraManager::ScreenToWorld(float x, float y) const {
  if (!m_camera) return {};
  return m_camera->ScreenToWorldPoint({x, y, -Position().z});
}

platform::Vector2 CameraManager::ScreenSizeInWorldCoords() const {
  const auto& app = engine().application();
  return (ScreenToWorld(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)) -
          ScreenToWorld(0.0f, 0.0f))
      .XY();
}

// The mean of width and height: a view of 16 by 9 world units gives 12.5.
float CameraManager::ScreenWidthHeightFactorInWorldCoords() const {
  const platform::Vector2 size = ScreenSizeInWorldCoords();
  return (size.x + size.y) * 0.5f;
}

platform::Vector2 CameraManager::ScreenCenterWorldCoords() const {
  const auto& app = engine().application();
  const platform::Vector2 lo = ScreenToWorld(0.0f, 0.0f).XY();
  const platform::Vector2 hi =
      ScreenToWorld(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)).XY();
  return (lo + hi) * 0.5f;
}

float CameraManager::HorizontalLockYPos() const {
  if (!LockedToHorizontal) return Position().y;
  // The maps copy their bounds collider into the bounds; without bounds the camera keeps its height.
  return bounds ? bounds->center.y : Position().y;
}

// DragResidual counts as well, since the view is then still coasting from the player's drag.
bool CameraManager::IsUserInputState() const {
  return m_state == S::PreDragBuffer || m_state == S::Drag || m_state == S::DragResidual;
}

// The difference of two converted points cancels the camera's position and keeps the sign, which
// edge scrolling needs for moves to the left and down.
float CameraManager::ScreenLengthToWorldLength(float pixels) const {
  return ScreenToWorld(pixels, 0.0f).x - ScreenToWorld(0.0f, 0.0f).x;
}

// A scene name that is not known gives an empty optional, which equals neither scene, so the
// answer is false.
bool CameraManager::InWorldMapScene() const {
  const std::optional<SceneID> scene = SceneFromName(engine().activeSceneName());
  return scene == SceneID::Scene_WorldMap || scene == SceneID::Scene_DragonMissions_WorldMap;
}

// ---------------------------------------------------------------------------------------------
// Commands

void CameraManager::SetFollowTarget(DrawnObject* target, bool useGlide, bool ignoreLock) {
  // Works on the active manager and ignores a null target; ClearFollowTarget is the way to stop
  // following. A scroll-locked view refuses the request unless ignoreLock is set.
  CameraManager* manager = s_instance;
  if (!manager || !target) return;
  if (manager->isLocked && !ignoreLock) return;
  manager->m_target = target;
  manager->m_centerOffset = {};
  manager->m_state = useGlide ? S::GlideToFollowTarget : S::Follow;
}

void CameraManager::ClearFollowTarget() {
  CameraManager* manager = s_instance;
  if (!manager) return;
  manager->m_target.Reset();
  // Other states are left alone, so a drag or a glide to a position goes on when the target is
  // cleared.
  if (manager->m_state == S::GlideToFollowTarget || manager->m_state == S::Follow) manager->m_state = S::Idle;
  manager->m_centerOffset = {};
}

// The jump happens in the next late step, not here. Unlike SetFollowTarget, this does not look at
// the scroll lock.
void CameraManager::CenterOn(DrawnObject* target) {
  if (!target) return;
  m_target = target;
  m_centerOffset = {};
  m_state = S::JumpToObject;
}

// Under the horizontal lock the wanted height is replaced by the locked one. The present z is
// kept, so the jump changes only x and y.
void CameraManager::CenterAt(float worldX, float worldY) {
  if (LockedToHorizontal) worldY = HorizontalLockYPos();
  m_focusPoint = {worldX, worldY, Position().z};
  m_centerOffset = {};
  m_state = S::JumpToPosition;
}

void CameraManager::SwoopTo(float worldX, float worldY) {
  if (LockedToHorizontal) worldY = HorizontalLockYPos();
  SwoopTo(worldX, worldY, 0, 0, 0, 0);
}

void CameraManager::SwoopTo(float worldX, float worldY, int left, int right, int bottom, int top) {
  if (LockedToHorizontal) worldY = HorizontalLockYPos();
  m_state = S::GlideToPosition;
  m_focusPoint = {worldX, worldY, Position().z};
  // The margins are turned into a world offset at once, with the zoom of this moment; a later zoom
  // during the glide does not recompute it.
  SetCameraCenterOffset(left, right, bottom, top);
}

void CameraManager::SwoopTo(float worldX, float worldY, std::function<void()> onTransitionComplete, float swoopSpeed) {
  _onCameraTransitionComplete = std::move(onTransitionComplete);
  SwoopTo(worldX, worldY);
  // Set after the shorter overload has prepared the glide; LateUpdate_GlideToPosition puts the
  // standard speed back after running the callback.
  _swoopSpeed = swoopSpeed;
}

// Finds how far the camera must stand off the focus point for that point to appear in the middle
// of the area the margins leave. With a width of 1000 and left = 200, the others 0, targetX is
// 600; the offset is then 100 pixels to the left in world units, and the focus point shows at
// pixel 600.
void CameraManager::SetCameraCenterOffset(int left, int right, int bottom, int top) {
  const auto& app = engine().application();
  // Whole-number halving, as the margins are whole pixels.
  const int targetX = left + (right + app.screenWidth - left) / 2;
  const int targetY = bottom + (top + app.screenHeight - bottom) / 2;
  const platform::Vector3 center =
      ScreenToWorld(static_cast<float>(app.screenWidth) * 0.5f, static_cast<float>(app.screenHeight) * 0.5f);
  const platform::Vector3 target = ScreenToWorld(static_cast<float>(targetX), static_cast<float>(targetY));
  m_centerOffset = center - target;
  if (LockedToHorizontal) m_centerOffset.y = 0.0f;
  m_centerOffset.z = 0.0f;
}

// The limits and locks are set before CheckForZoom and StayInBounds because both read them. The
// bounds must be in place by then too, or the bounds step does nothing.
void CameraManager::SetUpForLevel(bool scorePuzzleEventArea, bool scrollLocked) {
  zoomMin = k_zoomNarrowest_InLevel;
  zoomMax = scorePuzzleEventArea ? k_zoomWidest_InPuzzleEvent : k_zoomWidest_InLevel;
  LockedToHorizontal = false;
  isLocked = scrollLocked;
  const auto& times = s_residualDragTimesPerScene();
  if (const auto it = times.find(ToString(SceneID::Scene_Level)); it != times.end()) residualDragTime = it->second;
  CheckForZoom();
  StayInBounds();
}

void CameraManager::SetUpForWorldMap() {
  zoomMin = k_zoomNarrowest_WorldMap;
  zoomMax = k_zoomWidest_WorldMap;
  LockedToHorizontal = true;
  isLocked = false;
  residualDragTime = 1.5f;
  CheckForZoom();
  StayInBounds();
}

SaveData_Camera CameraManager::GetSaveDataObject() const {
  SaveData_Camera data;
  data.m_position = Position();
  data.m_orthographicSize = Zoom();
  return data;
}

void CameraManager::InitFromSaveData(const SaveData_Camera& data) {
  const platform::Vector3& at = data.m_position;
  // All four numbers are tested before any is applied, so a bad record cannot change the position
  // and leave the zoom. A NaN position would also stay for good: its comparisons are false, so the
  // spring in StayInBounds_Sub finds no overshoot to correct.
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) || !std::isfinite(data.m_orthographicSize)) {
    // A damaged record (only the older binary form can hold such numbers) leaves the camera as it is.
    platform::EngineLog::LogError("CameraManager: the saved camera is not a usable position and size; it is not restored");
    return;
  }
  SetPosition(data.m_position);
  SetZoom(data.RestoredOrthographicSize());
}

// ---------------------------------------------------------------------------------------------
// The late step

void CameraManager::LateUpdate_Custom() {
  if (!m_camera) return;
  // Comes before the switch, so a drag begun by the wheel gets its first step in the same frame.
  CheckForScrollWheel();
  switch (m_state) {
    case S::Idle:
      LateUpdate_Idle();
      break;
    case S::PreDragBuffer:
      LateUpdate_PreDragBuffer();
      break;
    case S::Drag:
      LateUpdate_Drag();
      break;
    case S::DragResidual:
      LateUpdate_DragResidual();
      break;
    case S::GlideToFollowTarget:
      LateUpdate_GlideToFollowTarget();
      break;
    case S::Follow:
      LateUpdate_Follow();
      break;
    case S::JumpToObject:
      LateUpdate_JumpToObject();
      break;
    case S::JumpToPosition:
      SetPosition(m_focusPoint + m_centerOffset);
      m_state = S::Idle;
      break;
    case S::GlideToPosition:
      LateUpdate_GlideToPosition();
      break;
  }
  // Zoom and bounds act on the position the state has just set. Shake comes last, so this frame's
  // bounds spring does not work against it.
  CheckForZoom();
  StayInBounds();
  ApplyCameraShake();
}

void CameraManager::LateUpdate_Idle() {
  // A new press wins; the edges are looked at only in a frame where no drag begins.
  if (!CheckForDrag()) CheckForEdgeScrolling();
}

void CameraManager::CheckForScrollWheel() {
  if (!InWorldMapScene()) return;
  const float wheel = engine().input().mouseScrollDelta().y;
  // The flag tells a wheel drag from a finger drag. Without it, a finger drag would be ended at
  // once because the wheel is at rest.
  if (m_state == S::Idle && !Approximately(wheel)) {
    m_state = S::Drag;
    _draggingWithScrollwheel = true;
  } else if (_draggingWithScrollwheel && m_state == S::Drag && Approximately(wheel)) {
    m_state = S::Idle;
    _draggingWithScrollwheel = false;
  }
}

bool CameraManager::CheckForDrag() {
  // The user interface has the first claim on a press, then a draggable object, and the camera
  // takes what is left. Only the frame of the press counts, so a press refused here is not picked
  // up later while it is held.
  if (InputManager::NGUI_HasPriority()) return false;
  if (!InputManager::InputJustPressed(KeyInputID::MainAction)) return false;
  if (InputManager::IsActiveTouchOverUgui()) return false;
  if (InputManager::DragAllowed()) {
    // A press on an object that can be dragged belongs to the object, unless another one is selected.
    const DrawnObject* pressed = InputManager::ObjectUnderCursor();
    if (pressed && pressed->IsInADraggableState() && MasterObjectMover::MainActionResidesInsideSelectionArea() &&
        !MasterObjectMover::HasSelectedObjectAndClickOnDifferentObject())
      return false;
  }
  // Taking the press ends any following. The old displacements are dropped so that the coasting
  // speed comes from this drag alone.
  m_target.Reset();
  m_state = S::PreDragBuffer;
  m_centerOffset = {};
  const platform::Vector2 pointer = InputManager::MouseFingerPosition();
  m_initialDragTapLocation_Screen = {pointer.x, pointer.y, 0.0f};
  m_dragDisplacementHistory.clear();
  return true;
}

void CameraManager::LateUpdate_PreDragBuffer() {
  if (InputManager::InputJustReleased(KeyInputID::MainAction) || InputManager::IsActiveTouchOverUgui()) {
    m_state = S::Idle;
    return;
  }
  // While scroll-locked the press stays in the buffer until its release.
  if (isLocked) return;
  // The distance is measured from the point of the press and compared in inches, so the same
  // finger movement starts a drag on screens of different density.
  const float pixels =
      platform::Vector2::Distance(InputManager::MouseFingerPosition(), m_initialDragTapLocation_Screen.XY());
  if (InputManager::ScreenToInches(pixels) >= k_dragScreenThresholdInches) m_state = S::Drag;
}

void CameraManager::LateUpdate_Drag() {
  // The camera moves against the finger, which makes the world seem to stick to it. The frame of
  // the release is moved and recorded as well, before the average is taken.
  DisplaceCamera(InputManager::MouseFingerFrameDisplacementWorldSpace() * -1.0f);
  if (!InputManager::InputJustReleased(KeyInputID::MainAction)) return;
  m_state = S::DragResidual;
  m_residualDragTime.Set(residualDragTime);
  // The average of the recorded frames but the newest, which is often a short last step.
  platform::Vector3 sum;
  std::size_t used = 0;
  if (m_dragDisplacementHistory.size() > k_dragDisplacement_numRecentFramesToDropForResidualVelocity) {
    used = m_dragDisplacementHistory.size() - k_dragDisplacement_numRecentFramesToDropForResidualVelocity;
    for (std::size_t i = 0; i < used; ++i) sum = sum + m_dragDisplacementHistory[i];
  }
  // A drag with too few frames gives zero here, and the first step of DragResidual then ends in
  // Idle. The value is a displacement per frame, not per second.
  m_residualVelocityAtMouseUp = used > 0 ? sum * (1.0f / static_cast<float>(used)) : platform::Vector3{};
}

void CameraManager::DisplaceCamera(const platform::Vector3& move) {
  const platform::Vector3 at = Position();
  // Under the horizontal lock y is set to the locked height instead of being moved, so the height
  // cannot creep over many small steps.
  SetPosition({at.x + move.x, LockedToHorizontal ? HorizontalLockYPos() : at.y + move.y, at.z + move.z});
  // Coasting and edge scrolling also move the camera through here; only real drag frames may enter
  // the history that sets the coasting speed.
  if (m_state != S::Drag) return;
  platform::Vector3 recorded = move;
  if (LockedToHorizontal) recorded.y = 0.0f;
  m_dragDisplacementHistory.push_back(recorded);
  while (m_dragDisplacementHistory.size() > k_dragDisplacementHistorySize) m_dragDisplacementHistory.pop_front();
}

void CameraManager::LateUpdate_DragResidual() {
  // Checked first, so that a new press catches the coasting view at once.
  if (CheckForDrag()) return;
  if (m_residualDragTime.Done()) {
    m_state = S::Idle;
    return;
  }
  // The cube makes the speed fall quickly and fade out gently: with half the time left, an eighth
  // of the starting speed remains. The lower limit of 0 keeps an overrun timer from reversing the
  // motion.
  const float share = std::max(0.0f, m_residualDragTime.PercentLeft());
  m_residualVelocity = m_residualVelocityAtMouseUp * (share * share * share);
  DisplaceCamera(m_residualVelocity);
  // The timer advances after the move, so the first step uses the full speed.
  m_residualDragTime.Update(FrameTime(engine()));
  if (m_residualVelocity.Magnitude() <= k_residualVelocityMagnitudeTolerance) m_state = S::Idle;
}

// The handle tests false once its object is gone. Callers must stop when this returns false, since
// TargetCenter would then give the origin and send the camera there.
bool CameraManager::VerifyTarget() {
  if (m_target) return true;
  ClearFollowTarget();
  return false;
}

platform::Vector3 CameraManager::TargetCenter() const {
  const DrawnObject* target = m_target.Get();
  return target ? target->DrawnCenter() : platform::Vector3{};
}

void CameraManager::LateUpdate_GlideToFollowTarget() {
  if (!VerifyTarget()) return;
  // A press may change the state to PreDragBuffer, so the state is read again before the glide
  // moves the camera.
  CheckForDrag();
  if (m_state != S::GlideToFollowTarget) return;
  const platform::Vector3 at = Position();
  const platform::Vector2 destination = (TargetCenter() + m_centerOffset).XY();
  // Each step covers a share of the remaining distance, so the glide slows as it arrives. At 60
  // frames a second the share equals the constant; at 30 it is twice as large, which keeps the
  // pace similar.
  const float share = FrameTime(engine()) * 60.0f * k_SwoopDistanceRatioToCoverPer60thSecond;
  const platform::Vector2 next = at.XY() + (destination - at.XY()) * share;
  // A shrinking step never quite arrives by itself; within the tolerance the camera snaps to the
  // target and Follow takes over.
  if (platform::Vector2::Distance(next, destination) <= k_SwoopDistanceTolerance) {
    SetPosition({destination.x, destination.y, at.z});
    m_state = S::Follow;
    return;
  }
  SetPosition({next.x, next.y, at.z});
}

void CameraManager::LateUpdate_Follow() {
  if (!VerifyTarget()) return;
  const platform::Vector2 destination = (TargetCenter() + m_centerOffset).XY();
  // The offset is applied in every frame, while z stays as it is, so following never changes the
  // camera's depth.
  SetPosition({destination.x, destination.y, Position().z});
  CheckForDrag();
}

void CameraManager::LateUpdate_JumpToObject() {
  if (!VerifyTarget()) return;
  const platform::Vector2 destination = (TargetCenter() + m_centerOffset).XY();
  SetPosition({destination.x, destination.y, Position().z});
  // The target handle is kept, but Idle does not read it, so the camera does not go on following.
  m_state = S::Idle;
}

void CameraManager::LateUpdate_GlideToPosition() {
  const platform::Vector3 at = Position();
  // The destination is rebuilt from the stored point and offset in each step, so both must stay
  // unchanged until arrival.
  const platform::Vector2 destination = (m_focusPoint + m_centerOffset).XY();
  const float share = FrameTime(engine()) * 60.0f * _swoopSpeed;
  const platform::Vector2 next = at.XY() + (destination - at.XY()) * share;
  if (platform::Vector2::Distance(next, destination) > k_SwoopDistanceTolerance) {
    SetPosition({next.x, next.y, at.z});
    return;
  }
  if (_onCameraTransitionComplete) {
    // Taken out before the call: it runs once.
    auto callback = std::move(_onCameraTransitionComplete);
    _onCameraTransitionComplete = nullptr;
    callback();
    _swoopSpeed = k_SwoopDistanceRatioToCoverPer60thSecond;
  }
  SetPosition({destination.x, destination.y, at.z});
  m_state = S::Idle;
  m_centerOffset = {};
}

void CameraManager::CheckForZoom() {
  const float units = InputManager::ZoomUnits();
  if (units == 0.0f) {
    InputManager::ZoomSkipped();
    return;
  }
  if (DEBUG::PrintInput) platform::EngineLog::Log("Zoom detected: " + std::to_string(units));
  // PreZoom has to run while the old size still applies and PostZoom after the new one is set. A
  // frame without zoom input calls ZoomSkipped instead.
  InputManager::PreZoom();
  SetZoom(CalculateOrthoSize(units));
  InputManager::PostZoom();
}

float CameraManager::CalculateOrthoSize(float units) const {
  // The step is proportional to the present size: the same units change a size of 10 twice as much
  // as a size of 5. With a positive multiplier, positive units shrink the size and so zoom in. The
  // inner max keeps the upper limit from falling below the lower one, which std::clamp does not
  // allow.
  const float size = Zoom();
  const float k = units < 0.0f ? k_zoomMultiplier : -k_zoomMultiplier;
  return std::clamp(size + std::fabs(10.0f * units) * size * k, zoomMin, std::max(zoomMin, zoomMax));
}

void CameraManager::CheckForEdgeScrolling() {
  // Serves to carry a dragged object beyond the visible part of the map, so it needs a drag in
  // progress and an unlocked view.
  if (!MasterObjectMover::IsDraggingObject() || isLocked) return;
  // Gives the signed depth into the border zone, and 0 in the middle. With a zone of 0.1, a share
  // of 0.04 gives -0.06 and a share of 0.97 gives 0.07, so the speed grows towards the edge.
  const auto edge = [](float share) {
    if (share < k_edgeScrollZone) return share - k_edgeScrollZone;
    if (share > 1.0f - k_edgeScrollZone) return share - (1.0f - k_edgeScrollZone);
    return 0.0f;
  };
  const float ex = edge(InputManager::MouseFingerXPercent());
  const float ey = edge(InputManager::MouseFingerYPercent());
  if (ex == 0.0f && ey == 0.0f) return;
  // Both axes scale with the screen's width: at the very edge the view moves 0.55 widths a second.
  const float perEdge = FrameTime(engine()) * k_edgeScrollMaxSpeed *
                        static_cast<float>(engine().application().screenWidth) / k_edgeScrollZone;
  DisplaceCamera({ScreenLengthToWorldLength(ex * perEdge), ScreenLengthToWorldLength(ey * perEdge), 0.0f});
}

void CameraManager::StayInBounds() {
  StayInBounds_Sub();
}

void CameraManager::StayInBounds_Sub() {
  if (DEBUG::CameraBoundsUnlocked || !bounds) return;
  const platform::Vector3 at = Position();
  // Tests the camera's centre, not the edges of its view, so the view can show ground beyond the
  // bounds. As z is given as 0, the bounds must span that plane.
  if (bounds->Contains({at.x, at.y, 0.0f})) return;
  const platform::Vector3 lo = bounds->min();
  const platform::Vector3 hi = bounds->max();
  // Gives the signed way back into the range: with limits 0 and 10, a value of 12 gives -2 and a
  // value of -3 gives 3.
  const auto overshoot = [](float value, float min, float max) {
    if (value < min) return min - value;
    if (value > max) return max - value;
    return 0.0f;
  };
  platform::Vector3 next = at;
  // Only a share of the way back is covered per call, so the camera is drawn back over several
  // frames rather than in one jump.
  next.x += k_outOfBoundsSpringFactor * overshoot(at.x, lo.x, hi.x);
  next.y += k_outOfBoundsSpringFactor * overshoot(at.y, lo.y, hi.y);
  if (LockedToHorizontal) next.y = HorizontalLockYPos();
  next.z = k_cameraZ;
  SetPosition(next);
  // Rests on the declaration order of CameraStateID: a state declared at or after
  // GlideToFollowTarget is ended here. Earlier ones, such as a drag, go on, so the player can pull
  // against the spring.
  if (static_cast<int>(m_state) >= static_cast<int>(S::GlideToFollowTarget)) {
    // The target stays set; the camera stops chasing it out of bounds.
    m_state = S::Idle;
    m_centerOffset = {};
  }
}

void CameraManager::ApplyCameraShake() {
  const Component_ShakeWatcher* watcher = m_shakeHandler.Get();
  if (!watcher) return;
  // Added to the position as it stands, without remembering the unshaken one; the next late step
  // starts from the shaken position.
  const platform::Vector2 shake = watcher->ShakeAmountThisFrame;
  const platform::Vector3 at = Position();
  SetPosition({at.x + shake.x, at.y + shake.y, at.z});
}

}  // namespace ashvale
