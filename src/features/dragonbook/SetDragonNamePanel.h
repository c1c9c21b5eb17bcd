#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIInput.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Modal_SetDragonName;

// The widgets of the rename popup over the screen that opened it: the name input and the okay and
// close buttons, handing what the player typed to the popup and hiding once the popup has.
class SetDragonNamePanel final : public platform::Component {
 public:
  static constexpr const char* kObjectName = "ModalSetDragonName";
  static constexpr const char* kInputName = "NameInput";
  static constexpr const char* kOkayButtonName = "OkayButton";
  static constexpr const char* kCloseButtonName = "CloseButton";

  explicit SetDragonNamePanel(Modal_SetDragonName& popup) : Component(platform::Ticks::None), m_popup(&popup) {}

  // Shows the popup's panel on top of the screen's other children (made on first use), its input
  // holding the popup's text.
  static SetDragonNamePanel* Open(platform::GameObject& screen, Modal_SetDragonName& popup);

  void OnOkay();
  void OnClose();

 private:
  void Sync();

  Modal_SetDragonName* m_popup;
  platform::Handle<platform::UIInput> m_input;
};

}  // namespace ashvale
