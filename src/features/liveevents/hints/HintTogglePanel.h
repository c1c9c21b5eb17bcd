#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The den-event hints' on/off buttons: the one shown says the hints' state, either flips it.
class HintTogglePanel final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "DenHintTogglePanel";

  HintTogglePanel() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> toggleActiveButton;
  platform::Handle<platform::GameObject> toggleInactiveButton;

  void ToggleDenHints();

  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void Start() override { RefreshButtons(); }

 private:
  void RefreshButtons();
};

}  // namespace ashvale
