#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Button;
class Engine;
}  // namespace platform

namespace ashvale {

// The game's explanation before the system's tracking prompt: a title, a text, an Allow button and
// a close button. Its texts follow its type when it starts.
class Modal_Consent final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "ModalIOSConsent";
  enum class ModalType { Regular = 0, Retention = 1, Cloud = 2 };

  Modal_Consent() : platform::Component(platform::Ticks::None) {}

  static void RegisterTemplate(platform::Engine& engine);
  // Instantiates the template on the engine-UI modal layer (the scene's root without the UI shell)
  // and sets its type; throws std::runtime_error when the template is missing.
  static Modal_Consent* Show(ModalType type);
  // Destroys the dialog's object.
  void Close();

  platform::Handle<platform::GameObject> DragonVisualContainer;
  platform::Handle<platform::GameObject> IconVisualContainer;
  platform::Handle<platform::TextLabel> Title;
  platform::Handle<platform::TextLabel> Description;
  platform::Handle<platform::TextLabel> ButtonLabel;
  platform::Handle<platform::Button> AllowButton;
  platform::Handle<platform::Button> CloseButton;
  ModalType type = ModalType::Regular;

 protected:
  void Start() override;
};

}  // namespace ashvale
