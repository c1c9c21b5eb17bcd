#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"

namespace ashvale {

// The confirmation of the starter pack: the one-button fields and the price already formatted for
// display.
class ModalConfirmStarterPackDefinition : public ModalGeneric1ButtonDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalDialogConfirmStarterPackPurchase";

  ModalConfirmStarterPackDefinition(std::string headerText, std::string bodyText, std::string localizedCost,
                                    bool obscureScreen, bool externalTapClose,
                                    std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRays,
                                    std::function<void()> eventConfirmed, std::function<void()> eventCancelled);

  ModalConfirmStarterPackDefinition& SetLocalizedCost(std::string value);

  std::string LocalizedCost;
};

}  // namespace ashvale
