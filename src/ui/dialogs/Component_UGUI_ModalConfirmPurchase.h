#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/CurrencyID.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"

namespace ashvale {

// The engine-UI purchase confirmation of the shops. Its screen comes with the shops; what is here is
// the definition that opens it.
class Component_UGUI_ModalConfirmPurchase {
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
};

}  // namespace ashvale
