#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/CurrencyID.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"

namespace ashvale {

// The confirmation of a price in a currency: the one-button fields (the confirm label stays empty),
// the currency and the cost, and what runs when the wallet cannot pay. Confirm runs the player's
// confirmation, close the cancellation.
class ModalConfirmPurchaseDefinition : public ModalGeneric1ButtonDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalDialogConfirmPurchase";

  ModalConfirmPurchaseDefinition(std::string headerText, std::string bodyText, CurrencyID currencyType,
                                 std::int32_t cost, bool obscureScreen, bool externalTapClose,
                                 std::shared_ptr<const MatchObjectDefinition> focalObject,
                                 bool showSpinningRaysForFocalObject, std::function<void()> eventPlayerConfirmed,
                                 std::function<void()> eventCancelled, std::function<void()> eventCantAfford);

  ModalConfirmPurchaseDefinition& SetCost(std::int32_t value, CurrencyID currencyType);

  CurrencyID CurrencyType{};
  std::int32_t Cost = 0;
  std::function<void()> CantAffordCallback;
};

}  // namespace ashvale
