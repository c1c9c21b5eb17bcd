#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The level HUD's daily gems button in the shared spot: the spot shows it while the daily pass has
// gems to collect today; a press pays them (or records that there were none) with the collect
// dialog, and the spot chooses again.
class Component_NGUI_DailyPassHudButton final : public platform::Component {
 public:
  static constexpr const char* kObjectName = "DailyPassHudButton";
  static constexpr const char* kButtonName = "DailyGemsButton";

  Component_NGUI_DailyPassHudButton() : platform::Component(platform::Ticks::None) {}

  // The button of the playing level's HUD, or none.
  static platform::GameObject* DailyPassButtonObj();

  void Pressed();
  // The spot shows and hides the button itself.
  void Show() {}

  // The button (hidden until the shared spot picks it) under the HUD.
  static Component_NGUI_DailyPassHudButton* Build(platform::Engine& engine, platform::GameObject& hud);

 protected:
  void OnDestroy() override;

 private:
  static inline platform::Handle<Component_NGUI_DailyPassHudButton> s_instance;
};

}  // namespace ashvale
