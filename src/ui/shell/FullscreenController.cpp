/*
 * Keeps a list of the components that ask for full-screen mode and turns changes in it into
 * events. RequireFullScreen adds itself when enabled and removes itself when disabled; the list
 * being empty or not is the whole state of the mode. The two components at the end are listeners:
 * one switches a raycaster against the mode, the other switches a camera along with the rendering
 * notices. The list is changed before an event goes out, so a listener that asks for the mode gets
 * the new answer.
 */
#include "ui/shell/FullscreenController.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/ui/Canvas.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

void FullscreenController::ListenForFullscreen(const Handler& onFullscreenEnabled,
                                               const Handler& onFullscreenDisabled) {
  FullscreenController& self = Current();
  self.m_fullscreenEnabled.AddListener(onFullscreenEnabled);
  self.m_fullscreenDisabled.AddListener(onFullscreenDisabled);
  // A listener that joins late has missed the start event, so it is told here. Without this, a
  // canvas enabled under an open dialog would keep taking touches. An empty handler is skipped.
  if (IsFullscreenEnabled() && onFullscreenEnabled) onFullscreenEnabled();
}

void FullscreenController::StopListeningForFullscreen(const Handler& onFullscreenEnabled,
                                                      const Handler& onFullscreenDisabled) {
  FullscreenController& self = Current();
  self.m_fullscreenEnabled.RemoveListener(onFullscreenEnabled);
  self.m_fullscreenDisabled.RemoveListener(onFullscreenDisabled);
}

void FullscreenController::ListenForGameRendering(const Handler& onRenderingEnabled,
                                                  const Handler& onRenderingDisabled) {
  FullscreenController& self = Current();
  self.m_gameRenderingEnabled.AddListener(onRenderingEnabled);
  self.m_gameRenderingDisabled.AddListener(onRenderingDisabled);
}

void FullscreenController::StopListeningForGameRendering(const Handler& onRenderingEnabled,
                                                         const Handler& onRenderingDisabled) {
  FullscreenController& self = Current();
  self.m_gameRenderingEnabled.RemoveListener(onRenderingEnabled);
  self.m_gameRenderingDisabled.RemoveListener(onRenderingDisabled);
}

void FullscreenController::RequestFullscreen(RequireFullScreen& requester) {
  FullscreenController& self = Current();
  // Duplicates are not filtered: a requester added twice needs two releases. With dialogs A and B
  // opened in turn the size goes 1, 2, and the start event fires for A alone.
  self.m_activePopups.push_back(&requester);
  if (self.m_activePopups.size() == 1) self.m_fullscreenEnabled.Invoke();
  RaiseRenderingEvent();
}

void FullscreenController::ReleaseFullscreen(RequireFullScreen& requester) {
  FullscreenController& self = Current();
  // Takes out one entry, found by address; an unknown requester leaves the list as it is. With A
  // and B listed, releasing A leaves B, so the mode goes on and no end event is sent.
  const auto it = std::find(self.m_activePopups.begin(), self.m_activePopups.end(), &requester);
  if (it != self.m_activePopups.end()) self.m_activePopups.erase(it);
  // The end is told on every release that leaves none, also when there was none before.
  if (self.m_activePopups.empty()) self.m_fullscreenDisabled.Invoke();
  RaiseRenderingEvent();
}

void FullscreenController::RaiseRenderingEvent() {
  if (IsGameRenderingEnabled()) {
    Current().m_gameRenderingEnabled.Invoke();
  } else {
    Current().m_gameRenderingDisabled.Invoke();
  }
}

void FullscreenController::Reset() {
  FullscreenController& self = Current();
  // The list is emptied without an end event, and the listeners are dropped too, so a component
  // that outlives the reset must subscribe again to hear anything.
  self.m_activePopups.clear();
  self.m_fullscreenEnabled.RemoveAllListeners();
  self.m_fullscreenDisabled.RemoveAllListeners();
  self.m_gameRenderingEnabled.RemoveAllListeners();
  self.m_gameRenderingDisabled.RemoveAllListeners();
}

std::unique_ptr<platform::Component> RequireFullScreen::CloneComponent() const {
  auto copy = std::make_unique<RequireFullScreen>();
  // The copy is a requester of its own: it enters the list by its own address when it is enabled.
  copy->_enableGameRendering = _enableGameRendering;
  return copy;
}

void FullScreenUIRaycastHandler::OnEnable() {
  // This call can run OnFullscreenEnabled before it returns, so _raycaster should be set before
  // the component is enabled.
  FullscreenController::ListenForFullscreen(
      FullscreenController::Handler::Bind<&FullScreenUIRaycastHandler::OnFullscreenEnabled>(this),
      FullscreenController::Handler::Bind<&FullScreenUIRaycastHandler::OnFullscreenDisabled>(this));
}

void FullScreenUIRaycastHandler::OnDisable() {
  // These handlers are new objects, yet they match the ones given in OnEnable because they bind
  // the same object and methods.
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
  // Subscribed from Awake to OnDestroy, not by enabling, so the camera follows the notices even
  // while this component is disabled. The camera keeps its state until the first notice comes.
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
