#pragma once

#include "app/AVCRMOffer.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

// The HUD button of a running CRM offer (world map and level HUDs): shown for one offer, hidden
// otherwise.
class Component_NGUI_CRMOfferButton final : public platform::Component {
 public:
  Component_NGUI_CRMOfferButton() : Component(platform::Ticks::None) {}

  void Show(const AVCRMOffer& offer) {
    m_offer = offer;
    gameObject().SetActive(true);
  }
  void Hide() { gameObject().SetActive(false); }
  bool IsActive() const { return gameObject().activeSelf(); }
  const AVCRMOffer& Offer() const { return m_offer; }

 private:
  AVCRMOffer m_offer;
};

}  // namespace ashvale
