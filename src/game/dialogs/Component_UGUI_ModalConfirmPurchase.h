#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/CurrencyID.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;

// The engine-UI purchase confirmation: header, body (tall alone, short under the focal object's
// picture), the cost with grouped thousands and its currency. Confirming pays only when the wallet
// can: otherwise, for gems, the not-enough-gems flow runs, then the can't-afford callback, never the
// confirmation.
class Component_UGUI_ModalConfirmPurchase final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalDialogConfirmPurchase_UGUI";

  // The confirmation of a price in a currency, filled like ModalConfirmPurchaseDefinition: confirm
  // runs the player's confirmation, close the cancellation, and the can't-afford callback runs when
  // the wallet cannot pay.
  class ModalDefinition : public ModalGeneric1ButtonDefinition {
   public:
    ModalDefinition(std::string headerText, std::string bodyText, CurrencyID currencyType, std::int32_t cost,
                    bool obscureScreen, bool externalTapClose,
                    std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject,
                    std::function<void()> eventPlayerConfirmed, std::function<void()> eventCancelled,
                    std::function<void()> eventCantAfford);

    CurrencyID CurrencyType{};
    std::int32_t Cost = 0;
    std::function<void()> CantAffordCallback;
  };

  platform::Handle<platform::TextLabel> HeaderText;
  platform::Handle<platform::TextLabel> BodyTallText;
  platform::Handle<platform::TextLabel> BodyShortText;
  platform::Handle<platform::TextLabel> CostText;
  platform::Handle<StateSwitch> CostCurrencySwitch;
  platform::Handle<platform::GameObject> SpinningRays;
  platform::Handle<Component_UGUI_DrawnObjectIcon> FocalObjectView;

  // A definition of another class hides the dialog at once.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void BT_ConfirmButtonPressed();
  void BT_CloseBoxPressed();
  // The cancellation without hiding.
  void Cancelled();

 private:
  std::function<void()> m_purchaseConfirmedCallback;
  std::function<void()> m_purchaseCancelledCallback;
  std::function<void()> m_purchaseCantAffordCallback;
  CurrencyID m_currencyType{};
  std::int32_t m_currencyAmount = 0;
};

}  // namespace ashvale
