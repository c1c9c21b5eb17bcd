/*
 * Keeps a container active only while the chosen level is the current one, checking on each
 * update. When fullscreen starts, the container is hidden and a flag stops the update from showing
 * it again.
 */
#include "game/hud/Component_ActivateOnLevelChange.h"

#include <stdexcept>

#include "game/GameRoot.h"
#include "game/GameStateID.h"
#include "game/GamePlace.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale {

using Handler = FullscreenController::Handler;

std::string Component_ActivateOnLevelChange::LevelIdOf(ActiveOnLevel level) {
  switch (level) {
    case ActiveOnLevel::Camp:
      return "Level_Home";
    case ActiveOnLevel::Arcadia:
      return "Level_Arcadia";
  }
  // Reached only when the value matches none of the enum cases above.
  throw std::invalid_argument("Couldn't find specified level");
}

bool Component_ActivateOnLevelChange::InChosenLevel() const {
  return GamePlace(Root.Get()).CurrentLevelId() == LevelIdOf(_activateOnLevel);
}

void Component_ActivateOnLevelChange::OnEnable() {
  if (!_isAffectedByFullScreen) return;
  // Remembers that the handlers were registered, so OnDisable removes them even if the fullscreen
  // setting has changed since.
  m_listening = true;
  FullscreenController::ListenForFullscreen(
      Handler::Bind<&Component_ActivateOnLevelChange::OnFullscreenEnabled>(this),
      Handler::Bind<&Component_ActivateOnLevelChange::OnFullscreenDisabled>(this));
}

void Component_ActivateOnLevelChange::OnDisable() {
  if (!m_listening) return;
  m_listening = false;
  // Binds the same methods and object as OnEnable, so that these handlers match the registered
  // ones.
  FullscreenController::StopListeningForFullscreen(
      Handler::Bind<&Component_ActivateOnLevelChange::OnFullscreenEnabled>(this),
      Handler::Bind<&Component_ActivateOnLevelChange::OnFullscreenDisabled>(this));
}

void Component_ActivateOnLevelChange::Update() {
  if (GameRoot::GameState() != GameStateID::InLevel || _isFullScreen) return;
  platform::GameObject* container = _container.Get();
  if (!container) return;
  const bool chosen = InChosenLevel();
  // Calls SetActive only on a difference, not on every frame.
  if (chosen != container->activeSelf()) container->SetActive(chosen);
}

void Component_ActivateOnLevelChange::OnFullscreenEnabled() {
  if (platform::GameObject* container = _container.Get()) container->SetActive(false);
  _isFullScreen = true;
}

void Component_ActivateOnLevelChange::OnFullscreenDisabled() {
  // Leaving fullscreen in another level must not show the container.
  if (!InChosenLevel()) return;
  if (platform::GameObject* container = _container.Get()) container->SetActive(true);
  _isFullScreen = false;
}

}  // namespace ashvale
