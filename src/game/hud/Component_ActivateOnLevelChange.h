#pragma once

#include <string>

#include "game/GameRoot.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

// Shows a container only while its level is loaded (in a level) and, when it is affected by them,
// while no full-screen dialog covers the game.
class Component_ActivateOnLevelChange final : public platform::Component {
 public:
  enum class ActiveOnLevel { Camp = 0, Arcadia = 1 };

  Component_ActivateOnLevelChange() : platform::Component(platform::Ticks::Update) {}

  platform::Handle<platform::GameObject> _container;
  ActiveOnLevel _activateOnLevel = ActiveOnLevel::Camp;
  bool _isAffectedByFullScreen = false;
  // The root whose current level is watched; no level without it.
  GameRootLink Root;

  // "Level_Home" or "Level_Arcadia"; any other value is an argument error.
  static std::string LevelIdOf(ActiveOnLevel level);
  bool IsFullScreen() const { return _isFullScreen; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnFullscreenEnabled();
  void OnFullscreenDisabled();
  bool InChosenLevel() const;

  bool _isFullScreen = false;
  bool m_listening = false;
};

}  // namespace ashvale
