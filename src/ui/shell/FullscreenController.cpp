#include "ui/shell/FullscreenController.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/ui/Canvas.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

void FullscreenController::ListenForFullscreen(const Handler& onFullscreenEnabled,
                                               const Handler& onFullscreenDisabled) {
  FullscreenEnabledEvent.AddListener(onFullscreenEnabled);
  FullScreenDisabledEvent.AddListener(onFullscreenDisabled);
  if (IsFullscreenEnabled() && onFullscreenEnabled) onFullscreenEnabled();
}

void FullscreenController::StopListeningForFullscreen(const Handler& onFullscreenEnabled,
                                                      const Handler& onFullscreenDisabled) {
  FullscreenEnabledEvent.RemoveListener(onFullscreenEnabled);
  FullScreenDisabledEvent.RemoveListener(onFullscreenDisabled);
}

void FullscreenController::ListenForGameRendering(const Handler& onRenderingEnabled,
                                                  const Handler& onRenderingDisabled) {
  GameRenderingEnabledEvent.AddListener(onRenderingEnabled);
  GameRenderingDisabledEvent.AddListener(onRenderingDisabled);
}

void FullscreenController::StopListeningForGameRendering(const Handler& onRenderingEnabled,
                                                         const Handler& onRenderingDisabled) {
  GameRenderingEnabledEvent.RemoveListener(onRenderingEnabled);
  GameRenderingDisabledEvent.RemoveListener(onRenderingDisabled);
}

void FullscreenController::RequestFullscreen(RequireFullScreen& requester) {
  _activePopups.push_back(&requester);
  if (_activePopups.size() == 1) FullscreenEnabledEvent.Invoke();
  RaiseRenderingEvent();
}

void FullscreenController::ReleaseFullscreen(RequireFullScreen& requester) {
  const auto it = std::find(_activePopups.begin(), _activePopups.end(), &requester);
  if (it != _activePopups.end()) _activePopups.erase(it);
  // The end is told on every release that leaves none, also when there was none before.
  if (_activePopups.empty()) FullScreenDisabledEvent.Invoke();
  RaiseRenderingEvent();
}

void FullscreenController::RaiseRenderingEvent() {
  if (IsGameRenderingEnabled()) {
    GameRenderingEnabledEvent.Invoke();
  } else {
    GameRenderingDisabledEvent.Invoke();
  }
}

void FullscreenController::Reset() {
  _activePopups.clear();
  FullscreenEnabledEvent.RemoveAllListeners();
  FullScreenDisabledEvent.RemoveAllListeners();
  GameRenderingEnabledEvent.RemoveAllListeners();
  GameRenderingDisabledEvent.RemoveAllListeners();
}

std::unique_ptr<platform::Component> RequireFullScreen::CloneComponent() const {
  auto copy = std::make_unique<RequireFullScreen>();
  copy->_enableGameRendering = _enableGameRendering;
  return copy;
}

void FullScreenUIRaycastHandler::OnEnable() {
  FullscreenController::ListenForFullscreen(
      FullscreenController::Handler::Bind<&FullScreenUIRaycastHandler::OnFullscreenEnabled>(this),
      FullscreenController::Handler::Bind<&FullScreenUIRaycastHandler::OnFullscreenDisabled>(this));
}

void FullScreenUIRaycastHandler::OnDisable() {
  FullscreenController::StopListeningForFullscreen(
      FullscreenController::Handler::Bind<&FullScreenUIRaycastHandler::OnFullscreenEnabled>(this),
      FullscreenController::Handler::Bind<&FullScreenUIRaycastHandler::OnFullscreenDisabled>(this));
}

void FullScreenUIRaycastHandler::OnFullscreenEnabled() {
  UIUtils::SafeSetEnabled(_raycaster, false);
}
void FullScreenUIRaycastHandler::OnFullscreenDisabled() {
  UIUtils::SafeSetEnabled(_raycaster, true);
}

void FullscreenPopupDisableCamera::Awake() {
  FullscreenController::ListenForGameRendering(
      FullscreenController::Handler::Bind<&FullscreenPopupDisableCamera::OnRenderingEnabled>(this),
      FullscreenController::Handler::Bind<&FullscreenPopupDisableCamera::OnRenderingDisabled>(this));
}

void FullscreenPopupDisableCamera::OnDestroy() {
  FullscreenController::StopListeningForGameRendering(
      FullscreenController::Handler::Bind<&FullscreenPopupDisableCamera::OnRenderingEnabled>(this),
      FullscreenController::Handler::Bind<&FullscreenPopupDisableCamera::OnRenderingDisabled>(this));
}

void FullscreenPopupDisableCamera::OnRenderingEnabled() {
  UIUtils::SafeSetEnabled(_camera, true);
}
void FullscreenPopupDisableCamera::OnRenderingDisabled() {
  UIUtils::SafeSetEnabled(_camera, false);
}

}  // namespace ashvale
