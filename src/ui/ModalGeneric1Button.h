#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The one-button dialog: shows its definition's header, body and button texts; the button runs the
// confirm call and closes the dialog; the closed call runs once when the dialog goes, whichever way.
class ModalGeneric1Button final : public UGUI_ModalDialog {
 public:
  struct Widgets {
    platform::Handle<platform::TextLabel> Header;
    platform::Handle<platform::TextLabel> Body;
    platform::Handle<platform::TextLabel> ButtonLabel;
  };

  explicit ModalGeneric1Button(Widgets widgets) : m_widgets(std::move(widgets)) {}

  // Registers the dialog's template (the dialog with its three labels).
  static void RegisterTemplate(platform::Engine& engine);

  // Ignores a definition of another type.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  // The button.
  void Confirm();

  const std::shared_ptr<ModalGeneric1ButtonDefinition>& definition() const { return _definition; }
  const Widgets& widgets() const { return m_widgets; }

 protected:
  void OnDestroy() override;

 private:
  Widgets m_widgets;
  std::shared_ptr<ModalGeneric1ButtonDefinition> _definition;
  bool m_closedCalled = false;
};

}  // namespace ashvale
