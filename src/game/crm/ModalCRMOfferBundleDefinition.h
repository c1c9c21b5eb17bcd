#pragma once

#include <memory>
#include <utility>

#include "app/AVCRMOffer.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The dialog of one personalised offer: shown for the first time or again, from the game or the
// shop. A tap outside does not close it.
class ModalCRMOfferBundleDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "ModalDialog_CRMOffer";

  ModalCRMOfferBundleDefinition(std::shared_ptr<const AVCRMOffer> offer, bool firstTime, bool fromShop)
      : ModalDialogDefinition(kTemplate), isFirstTime(firstTime), isFromShop(fromShop), m_crmOffer(std::move(offer)) {
    CloseWithExternalTap = false;
  }

  const std::shared_ptr<const AVCRMOffer>& crmOffer() const { return m_crmOffer; }

  bool isFirstTime = false;
  bool isFromShop = false;

 private:
  std::shared_ptr<const AVCRMOffer> m_crmOffer;
};

}  // namespace ashvale
