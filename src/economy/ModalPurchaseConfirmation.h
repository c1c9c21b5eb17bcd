#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/CurrencyID.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/ModalDialogDefinition.h"
#include "ui/NGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// What the purchase confirmation shows and runs: header and body texts (already translated), the
// currency and the price, the object shown large, and the calls for a confirmed purchase, a cancel
// and a price the wallet cannot pay.
class ModalPurchaseConfirmationDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalDialogPurchaseConfirmation";
  static constexpr const char* kNoPurchaseTitleTerm = "Script/Dialog_PurchaseFail_NoPurchaseMode_Title";
  static constexpr const char* kNoPurchaseBodyTerm = "Script/Dialog_PurchaseFail_NoPurchaseMode_Body";

  ModalPurchaseConfirmationDefinition() : ModalDialogDefinition(kTemplateName) {}

  std::string HeaderText;
  std::string BodyText;
  CurrencyID Currency = CurrencyID::Premium;
  std::int64_t Cost = 0;
  std::string FocalObject;
  bool SpinningRays = false;
  std::function<void()> EventPlayerConfirmed;
  std::function<void()> EventCancelled;
  std::function<void()> EventCantAfford;

  struct Presets {
    // The confirm-purchase dialog. A gem price while purchases are barred gets the one-button notice
    // that purchases are not possible instead.
    static std::shared_ptr<ModalDialogDefinition> PurchaseConfirmation(
        std::string headerText, std::string bodyText, CurrencyID currencyType, std::int64_t cost, bool obscureScreen,
        std::string focalObject, bool showSpinningRaysForFocalObject, std::function<void()> eventPlayerConfirmed,
        std::function<void()> eventCancelled, std::function<void()> eventCantAfford);
  };
};

// The purchase confirmation dialog: the buy button runs the confirmed call when the wallet can pay
// the price (else the can't-afford call) and hides the dialog; the cancel button runs the cancel call.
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
  const std::shared_ptr<ModalPurchaseConfirmationDefinition>& definition() const { return m_definition; }

 private:
  Widgets m_widgets;
  std::shared_ptr<ModalPurchaseConfirmationDefinition> m_definition;
};

}  // namespace ashvale
