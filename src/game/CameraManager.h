#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/Timer.h"
#include "game/CameraDragState.h"
#include "game/SaveData_Camera.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Camera;
}  // namespace platform

namespace ashvale {

class Component_ShakeWatcher;
class DrawnObject;

enum class CameraStateID : std::int32_t {
  Idle = 0,
  PreDragBuffer = 1,
  Drag = 2,
  DragResidual = 3,
  GlideToFollowTarget = 4,
  Follow = 5,
  JumpToObject = 6,
  JumpToPosition = 7,
  GlideToPosition = 8,
};

const char* ToString(CameraStateID state);

// Owns the game's orthographic camera in levels, the camp and the maps; it sits on the camera's own
// scene object. Each late pass (after input) it runs a small state machine: a one-finger drag of
// the ground after a 0.15 inch dead zone, released into a glide that fades with the cube of the
// time left; pinch or wheel zoom within the scene's limits; edge scrolling while an object is
// dragged near the screen's edge; glides to and follows of positions and objects. Then it springs
// back a third of the way into its bounds each frame and applies the shake. Main thread only.
class CameraManager final : public platform::Component, public CameraDragState {
 public:
  static constexpr float k_zoomMultiplier = 0.12f;
  static constexpr float k_zoomNarrowest_InLevel = 1.0f;
  static constexpr float k_zoomWidest_InLevel = 12.0f;
  static constexpr float k_zoomWidest_InPuzzleEvent = 4.72f;
  static constexpr float k_zoomNarrowest_WorldMap = 3.0f;
  static constexpr float k_zoomWidest_WorldMap = 3.0f;
  static constexpr float k_outOfBoundsSpringFactor = 0.33f;
  static constexpr float k_SwoopDistanceRatioToCoverPer60thSecond = 0.075f;
  static constexpr float k_SwoopDistanceTolerance = 0.01f;
  static constexpr std::size_t k_dragDisplacementHistorySize = 4;
  static constexpr std::size_t k_dragDisplacement_numRecentFramesToDropForResidualVelocity = 1;
  static constexpr float k_residualVelocityMagnitudeTolerance = 0.0025f;
  static constexpr float k_edgeScrollZone = 0.075f;
  static constexpr float k_edgeScrollMaxSpeed = 0.55f;
  static constexpr float k_dragScreenThresholdInches = 0.15f;
  static constexpr float k_cameraZ = -10.0f;

  // The glide length after a drag, by scene name; other scenes keep the manager's own value.
  static const std::map<std::string, float, std::less<>>& s_residualDragTimesPerScene();

  CameraManager();
  ~CameraManager() override;

  // The active manager (the last one created that still exists), or none.
  static CameraManager* Instance() { return s_instance; }
  // The active manager's camera, or none without a manager.
  static platform::Camera* Camera();
  // The active manager's shake probe, or none.
  static Component_ShakeWatcher* ShakeHandler();

  // --- Queries ---
  platform::Vector3 Position() const;
  platform::Vector2 Position2D() const { return Position().XY(); }
  float X() const { return Position().x; }
  float Y() const { return Position().y; }
  float Z() const { return Position().z; }
  float Zoom() const;
  void SetZoom(float size);
  float ZoomCounteractionScale() const;
  platform::Vector2 ScreenSizeInWorldCoords() const;
  float ScreenWidthHeightFactorInWorldCoords() const;
  platform::Vector2 ScreenCenterWorldCoords() const;
  // Without LockedToHorizontal the camera's y; with it the centre height of the bounds.
  float HorizontalLockYPos() const;
  CameraStateID State() const { return m_state; }
  bool CameraBeingDragged() const { return m_state == CameraStateID::Drag; }
  bool CameraInPreDragBuffer() const { return m_state == CameraStateID::PreDragBuffer; }
  bool ScrollLocked() const override { return isLocked; }
  bool BeingDragged() const override { return CameraBeingDragged(); }
  bool InPreDragBuffer() const override { return CameraInPreDragBuffer(); }
  bool IsUserInputState() const;
  bool IsFollowingTarget() const { return static_cast<bool>(m_target); }
  DrawnObject* Target() const { return m_target.Get(); }
  platform::Vector3 CenterOffset() const { return m_centerOffset; }
  // Where a glide is heading (GlideToPosition).
  platform::Vector3 FocusPoint() const { return m_focusPoint; }
  platform::Vector3 ResidualVelocityAtMouseUp() const { return m_residualVelocityAtMouseUp; }

  // --- Commands ---
  static void SetFollowTarget(DrawnObject* target, bool useGlide, bool ignoreLock);
  static void ClearFollowTarget();
  void CenterOn(DrawnObject* target);
  void CenterAt(float worldX, float worldY);
  void SwoopTo(float worldX, float worldY);
  void SwoopTo(float worldX, float worldY, int left, int right, int bottom, int top);
  void SwoopTo(float worldX, float worldY, std::function<void()> onTransitionComplete, float swoopSpeed);
  void SetCameraCenterOffset(int left, int right, int bottom, int top);
  void CheckForZoom();
  void StayInBounds();

  // The settings of a freshly loaded level (zoom 1 to 12, 4.72 at most in a score-puzzle event
  // area; free to move in both axes; the scroll lock; the scene's glide length) and of a loaded map
  // (zoom fixed at 3, horizontal only, unlocked, 1.5 s glides); then zoom and bounds are checked.
  void SetUpForLevel(bool scorePuzzleEventArea, bool scrollLocked);
  void SetUpForWorldMap();

  [[nodiscard]] SaveData_Camera GetSaveDataObject() const;
  void InitFromSaveData(const SaveData_Camera& data);

  // The per-frame step, run by the game root's late pass after input.
  void LateUpdate_Custom();
  void LateUpdate_Idle();

  // --- Scene settings (made by the game root, the board and the map) ---
  platform::Camera* m_camera = nullptr;
  platform::Handle<Component_ShakeWatcher> m_shakeHandler;
  float StartingZoom = 0.0f;
  bool LockedToHorizontal = false;
  // The scene's camera bounds; none until the scene sets them (the camera is then free).
  std::optional<platform::Bounds> bounds;
  bool isLocked = false;
  float zoomMin = k_zoomNarrowest_InLevel;
  float zoomMax = k_zoomWidest_InLevel;
  float residualDragTime = 2.0f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool CheckForDrag();
  void LateUpdate_PreDragBuffer();
  void LateUpdate_Drag();
  void LateUpdate_DragResidual();
  void LateUpdate_GlideToFollowTarget();
  void LateUpdate_Follow();
  void LateUpdate_JumpToObject();
  void LateUpdate_GlideToPosition();
  void CheckForScrollWheel();
  void CheckForEdgeScrolling();
  void StayInBounds_Sub();
  // Adds the shake probe's movement of this frame to the camera's position.
  void ApplyCameraShake();
  void DisplaceCamera(const platform::Vector3& move);
  void SetPosition(const platform::Vector3& position);
  // A destroyed follow target clears itself; true when a target is still there.
  bool VerifyTarget();
  platform::Vector3 TargetCenter() const;
  float CalculateOrthoSize(float units) const;
  float ScreenLengthToWorldLength(float pixels) const;
  platform::Vector3 ScreenToWorld(float x, float y) const;
  bool InWorldMapScene() const;

  // The active manager, for its static queries and as the camera's drag state.
  static void MakeActive(CameraManager* manager);
  static inline CameraManager* s_instance = nullptr;

  CameraStateID m_state = CameraStateID::Idle;
  platform::Handle<DrawnObject> m_target;
  platform::Vector3 m_focusPoint;
  platform::Vector3 m_centerOffset;
  float _swoopSpeed = k_SwoopDistanceRatioToCoverPer60thSecond;
  Timer m_residualDragTime{1.0f};
  std::deque<platform::Vector3> m_dragDisplacementHistory;
  platform::Vector3 m_residualVelocity;
  platform::Vector3 m_residualVelocityAtMouseUp;
  platform::Vector3 m_initialDragTapLocation_Screen;
  std::function<void()> _onCameraTransitionComplete;
  bool _draggingWithScrollwheel = false;
};

}  // namespace ashvale
