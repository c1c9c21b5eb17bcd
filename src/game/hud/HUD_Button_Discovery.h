#pragma once

#include "game/GameRoot.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The HUD's discovery button in the shared spot: it wants the spot while a level or home area is
// being played and the new-discovery list is not empty; a press opens the items-discovered menu for
// the first new discovery.
class HUD_Button_Discovery final : public platform::Component {
 public:
  static constexpr const char* kObjectName = "HUD_Button_Discovery";
  static constexpr const char* kButtonName = "DiscoveryButton";

  HUD_Button_Discovery() : platform::Component(platform::Ticks::None) {}

  GameRootLink Root;

  // The button of the playing level's HUD, or none.
  static HUD_Button_Discovery* Instance();
  static platform::GameObject* DiscoveryButtonObj();
  static bool WantsToShow();
  static bool IsShowing();

  void Pressed();

  // The button (hidden until the shared spot picks it) under the HUD, and the spot's sources for it.
  static HUD_Button_Discovery* Build(platform::Engine& engine, platform::GameObject& hud, const GameRootLink& root);

 protected:
  void Awake() override { s_instance = this; }
  void OnDestroy() override;

 private:
  bool InPlayableArea() const;
  static inline platform::Handle<HUD_Button_Discovery> s_instance;
};

}  // namespace ashvale
