#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalConfirmPurchaseDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The purchase confirmation dialog (ModalConfirmPurchaseDefinition): the buy button hides the dialog
// and runs the confirm callback when the wallet can pay the price, else the can't-afford callback;
// the cancel button hides it and runs the close callback.
class ModalPurchaseConfirmation final : public NGUI_ModalDialog {
 public:
  struct Widgets {
    platform::Handle<platform::TextLabel> Header;
    platform::Handle<platform::TextLabel> Body;
    platform::Handle<platform::TextLabel> Cost;
  };

  explicit ModalPurchaseConfirmation(Widgets widgets) : m_widgets(std::move(widgets)) {}

  static void RegisterTemplate(platform::Engine& engine);

  // A definition of another class hides the dialog at once.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Confirm();
  void Cancel();

  const Widgets& widgets() const { return m_widgets; }
  const std::shared_ptr<ModalConfirmPurchaseDefinition>& definition() const { return m_definition; }

 private:
  Widgets m_widgets;
  std::shared_ptr<ModalConfirmPurchaseDefinition> m_definition;
};

}  // namespace ashvale
