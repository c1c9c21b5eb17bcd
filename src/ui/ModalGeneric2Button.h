#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The two-button dialog of the older toolkit: shows its definition's header, body and button labels;
// the green button runs the confirm callback, the red one the decline callback, and each closes the
// dialog; the close callback runs once when the dialog goes, whichever way.
class ModalGeneric2Button final : public NGUI_ModalDialog {
 public:
  struct Widgets {
    platform::Handle<platform::TextLabel> Header;
    platform::Handle<platform::TextLabel> Body;
    platform::Handle<platform::TextLabel> GreenLabel;
    platform::Handle<platform::TextLabel> RedLabel;
  };

  explicit ModalGeneric2Button(Widgets widgets) : m_widgets(std::move(widgets)) {}

  // Registers the dialog's template (the dialog with its four labels).
  static void RegisterTemplate(platform::Engine& engine);

  // Ignores a definition of another type.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void PressGreen();
  void PressRed();
  // A tap outside the dialog: closes it when its definition allows that.
  void TapOutside();

  const std::shared_ptr<ModalGeneric2ButtonDefinition>& definition() const { return _definition; }
  const Widgets& widgets() const { return m_widgets; }

 protected:
  void OnDestroy() override;

 private:
  Widgets m_widgets;
  std::shared_ptr<ModalGeneric2ButtonDefinition> _definition;
  bool m_closedCalled = false;
};

}  // namespace ashvale
