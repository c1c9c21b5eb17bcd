#pragma once

#include <memory>

#include "app/ForceUpdateType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/Modal_ForceUpdateDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The force-update dialog: tells the player a new version is available and sends them to the app's
// store page. A blocking one has no close control and ignores the back button.
class Modal_ForceUpdate final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalForceUpdate";

  struct Widgets {
    platform::Handle<platform::GameObject> ExitButtonContainer;
    platform::Handle<platform::TextLabel> Title;
    platform::Handle<platform::TextLabel> Description;
    platform::Handle<platform::TextLabel> ButtonLabel;
  };

  explicit Modal_ForceUpdate(Widgets widgets) : m_widgets(std::move(widgets)) {}

  // Registers the dialog's template (the dialog with its close control and three labels).
  static void RegisterTemplate(platform::Engine& engine);

  // Shows the dialog, replacing any open one, when the type has the Show flag; Blocking makes it a
  // blocking one. Blocking alone shows nothing (with a warning, as the settings contradict
  // themselves).
  static void TryAddToPopupQueue(ForceUpdateType type);

  // Ignores a definition of another type.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  // The upgrade button; the dialog stays open.
  void GotoStore();

  const std::shared_ptr<Modal_ForceUpdateDefinition>& definition() const { return _definition; }
  const Widgets& widgets() const { return m_widgets; }

 protected:
  void Start() override;

 private:
  Widgets m_widgets;
  std::shared_ptr<Modal_ForceUpdateDefinition> _definition;
};

}  // namespace ashvale
