#pragma once

#include "game/GameRoot.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"

namespace ashvale {

// The panel that shows the level's win condition: the completion object, how many are needed and
// its name.
class Component_ToWinPanel final : public platform::Component {
 public:
  struct Widgets {
    platform::Handle<Component_NGUI_DrawnObjectIcon> m_drawnIcon_winObject;
    platform::Handle<platform::TextLabel> m_label_count;
    platform::Handle<platform::TextLabel> m_label_objectName;
    platform::Handle<Component_NGUI_UITransition> m_transitioner;
  };
  explicit Component_ToWinPanel(Widgets widgets)
      : platform::Component(platform::Ticks::None), m_widgets(std::move(widgets)) {}

  void Show();
  void Hide();
  bool Initialized() const { return m_initialized; }
  const Widgets& widgets() const { return m_widgets; }
  // The game root whose level the panel shows (set when the HUD is built).
  GameRootLink Root;

 private:
  void TryInit();

  Widgets m_widgets;
  bool m_initialized = false;
};

}  // namespace ashvale
