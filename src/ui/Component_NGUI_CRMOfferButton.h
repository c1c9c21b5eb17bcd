#pragma once

#include <functional>
#include <string>

#include "app/AVCRMOffer.h"
#include "core/EventDispatcher.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

// The HUD button of a running personalised offer (camp and world map HUDs): hidden until an offer
// shows it, its background chosen by the offer's kind, the offer's countdown in two units, and a tap
// that opens the offer menu. It hides itself when its offer expires.
class Component_NGUI_CRMOfferButton final : public platform::Component {
 public:
  static constexpr const char* k_premiumLandSprite = "New_Land_Offer_Button";
  static constexpr const char* k_campEntrySprite = "camp_entry_offer_button";
  static constexpr const char* k_babyPackSprite = "babypack_offer_button";
  static constexpr const char* k_offerSprite = "New_Offer_Button";

  Component_NGUI_CRMOfferButton() : Component(platform::Ticks::None) {}

  // The button that registered last; none once it is destroyed.
  static Component_NGUI_CRMOfferButton* Instance() { return s_instance.Get(); }
  // What a tap opens: the offer menu, installed by the game (the menu lives above this layer).
  static void SetTriggerMenu(std::function<void(bool isRevealedFromShop)> trigger);
  // The background of an offer's button: premium land first, then all-gem (or item-less) offers,
  // then baby-dragon packs, else the plain offer look.
  static std::string BackgroundSpriteName(const AVCRMOffer& offer);
  // Adds the button's background, countdown label, collider and tap to an object, hidden.
  // With a safe-area frame the button stands near the frame's upper left corner, beside the left
  // column of HUD buttons (not over the middle of the board or the map); without one, where the
  // object is.
  static Component_NGUI_CRMOfferButton* Build(platform::GameObject& object, platform::GameObject* safeArea = nullptr);

  void Show(const AVCRMOffer& offer);
  void Hide();
  void Event_Pressed();
  bool IsActive() const { return gameObject().activeSelf(); }
  const AVCRMOffer& Offer() const { return m_offer; }

  platform::Handle<platform::UISprite> Background;
  platform::Handle<platform::UILabel> m_remainingTime;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnOfferUpdated(const std::string& eventType, const EventDispatcher::Payload& payload);
  void OnOfferEnded(const std::string& eventType, const EventDispatcher::Payload& payload);
  void RemoveListeners();

  static inline platform::Handle<Component_NGUI_CRMOfferButton> s_instance;
  AVCRMOffer m_offer;
  bool m_listening = false;
};

}  // namespace ashvale
