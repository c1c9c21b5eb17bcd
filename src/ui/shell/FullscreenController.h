#pragma once

#include <vector>

#include "core/ContextSlot.h"
#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"

namespace platform {
class Camera;
class GraphicRaycaster;
}  // namespace platform

namespace ashvale {

class RequireFullScreen;

// Full-screen mode: on while at least one full-screen requester (a dialog covering the whole screen)
// is enabled. Listeners hear the mode start (the first requester) and end (a release that leaves
// none), and the game-rendering notice on every change; game rendering stays on under full-screen
// dialogs. Listeners are told apart by object and method (platform::Delegate). The requesters and
// listeners are the instance's; the static calls work on the one of the game context in use
// (ContextSlot), else on the process one. Main thread only.
class FullscreenController {
 public:
  using Handler = platform::Delegate<void()>;

  static FullscreenController& Current() { return ContextSlot<FullscreenController>::Current(); }
  FullscreenController() = default;
  FullscreenController(const FullscreenController&) = delete;
  FullscreenController& operator=(const FullscreenController&) = delete;

  // Subscribes both; calls the first at once when the mode is already on.
  static void ListenForFullscreen(const Handler& onFullscreenEnabled, const Handler& onFullscreenDisabled);
  static void StopListeningForFullscreen(const Handler& onFullscreenEnabled, const Handler& onFullscreenDisabled);
  // Subscribes both; calls nothing at once.
  static void ListenForGameRendering(const Handler& onRenderingEnabled, const Handler& onRenderingDisabled);
  static void StopListeningForGameRendering(const Handler& onRenderingEnabled, const Handler& onRenderingDisabled);

  static bool IsFullscreenEnabled() { return !Current().m_activePopups.empty(); }
  static void RequestFullscreen(RequireFullScreen& requester);
  static void ReleaseFullscreen(RequireFullScreen& requester);
  // Every requester leaves game rendering on.
  static bool IsGameRenderingEnabled() { return true; }

  static int ActiveRequesterCount() { return static_cast<int>(Current().m_activePopups.size()); }
  // Back to the start of a run: the instance in use has no requester and no listener.
  static void Reset();

 private:
  static void RaiseRenderingEvent();

  // Identity only: a requester releases itself when it is disabled or destroyed.
  std::vector<const RequireFullScreen*> m_activePopups;
  platform::SerialEvent<> m_fullscreenEnabled;
  platform::SerialEvent<> m_fullscreenDisabled;
  platform::SerialEvent<> m_gameRenderingEnabled;
  platform::SerialEvent<> m_gameRenderingDisabled;
};

// The requester a dialog carries while it covers the whole screen: requests full-screen mode each
// time it is enabled and releases it each time it is disabled.
class RequireFullScreen final : public platform::Component {
 public:
  RequireFullScreen() : platform::Component(platform::Ticks::None) {}

  // The editor's flag is kept, but every requester leaves game rendering on.
  bool _enableGameRendering = true;
  bool EnableGameRendering() const { return true; }

  std::unique_ptr<platform::Component> CloneComponent() const override;

 protected:
  void OnEnable() override { FullscreenController::RequestFullscreen(*this); }
  void OnDisable() override { FullscreenController::ReleaseFullscreen(*this); }
};

// Turns its canvas's touches off while full-screen mode is on.
class FullScreenUIRaycastHandler final : public platform::Component {
 public:
  FullScreenUIRaycastHandler() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::GraphicRaycaster> _raycaster;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnFullscreenEnabled();
  void OnFullscreenDisabled();
};

// Follows the game-rendering notices with its camera.
class FullscreenPopupDisableCamera final : public platform::Component {
 public:
  FullscreenPopupDisableCamera() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::Camera> _camera;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnRenderingEnabled();
  void OnRenderingDisabled();
};

}  // namespace ashvale
