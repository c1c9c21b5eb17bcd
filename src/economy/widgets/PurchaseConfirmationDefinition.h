#pragma once

#include <string>
#include <utility>

#include "ui/ModalDialogDefinition.h"

namespace ashvale {

// The purchase confirmation of the victory chest room: which chest slot is bought, the detail line
// shown and whether the purchase is possible.
class PurchaseConfirmationDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalDialog_VictoryChestRoom_PurchaseConfirmation-China";

  PurchaseConfirmationDefinition(int chestId, std::string details, bool canBuy)
      : ModalDialogDefinition(kTemplateName), ChestId(chestId), Details(std::move(details)), CanBuy(canBuy) {}

  int ChestId;
  std::string Details;
  bool CanBuy;
};

}  // namespace ashvale
