/*
 * Builds and runs the HUD button of an offer. Show stores the offer, subscribes to the update and
 * expiry events and makes the object visible; updates then write the countdown, and expiry hides
 * the button and unsubscribes. Events reach the button for any offer, so both handlers compare ids
 * first. The flag m_listening keeps the subscriptions paired and also tells Awake whether an offer
 * is already being shown.
 */
#include "ui/Component_NGUI_CRMOfferButton.h"

#include <algorithm>
#include <any>
#include <utility>

#include "app/CRMOfferConstants.h"
#include "app/ICRMOfferManagementService.h"
#include "app/OfferItem.h"
#include "core/Timer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// One slot for the whole process, so the menu can be installed before any button exists and serves
// every button.
std::function<void(bool)>& TriggerMenuSlot() {
  static std::function<void(bool)> trigger;
  return trigger;
}

using Action = EventDispatcher::EventDispatchAction;

// The offer id of an offer event's payload; empty when it holds none.
std::string OfferIdOf(const EventDispatcher::Payload& payload) {
  const auto it = payload.find(ICRMOfferManagementService::EVENT_KEY__OFFER_ID);
  if (it == payload.end()) return {};
  // The pointer form of any_cast gives null on another type instead of throwing. The payload must
  // hold a std::string exactly; a const char* would read as no id.
  const auto* id = std::any_cast<std::string>(&it->second);
  return id ? *id : std::string();
}

}  // namespace

void Component_NGUI_CRMOfferButton::SetTriggerMenu(std::function<void(bool)> trigger) {
  TriggerMenuSlot() = std::move(trigger);
}

// The order of the tests decides: a baby-dragon pack made up of gems alone gets the camp entry
// sprite, because the gem test comes first.
std::string Component_NGUI_CRMOfferButton::BackgroundSpriteName(const AVCRMOffer& offer) {
  if (CRMOfferConstants::IsPremiumLand(offer.BundleId)) return k_premiumLandSprite;
  // True for an empty list too, which is how an offer without items gets the gem look.
  const bool allGems = std::all_of(offer.OfferedItems.begin(), offer.OfferedItems.end(), [](const OfferItem& item) {
    return item.Type == static_cast<std::int32_t>(OfferItemType::GEM);
  });
  if (allGems) return k_campEntrySprite;
  if (CRMOfferConstants::IsBabyDragonPack(offer.BundleId)) return k_babyPackSprite;
  return k_offerSprite;
}

Component_NGUI_CRMOfferButton* Component_NGUI_CRMOfferButton::Build(platform::GameObject& object,
                                                                    platform::GameObject* safeArea) {
  auto* background = object.AddComponent<platform::UISprite>();
  background->SetDepth(20);
  background->SetDimensions(110, 110);
  if (safeArea) background->SetCornerAnchors(safeArea, 0.0f, 140.0f, 250.0f, 1.0f, -300.0f, -190.0f);
  platform::UIToolkit::AddWidgetCollider(object);
  auto* button = object.AddComponent<Component_NGUI_CRMOfferButton>();
  // Set here as well as in Awake, because on a hidden object Awake waits until the first Show, and
  // Instance must find the button before that.
  s_instance = button;
  button->Background = background;
  // Depth 21 puts the countdown one step above the background's 20.
  auto* label = platform::UIToolkit::AddWidget<platform::UILabel>(object, 21);
  label->gameObject().SetName("RemainingTime");
  label->gameObject().transform().SetLocalPosition({0.0f, -45.0f, 0.0f});
  label->SetDimensions(140, 30);
  button->m_remainingTime = label;
  object.AddComponent<platform::UIButton>()->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&Component_NGUI_CRMOfferButton::Event_Pressed>(button));
  // Comes last, once the parts are in place; Show makes the object visible again.
  object.SetActive(false);
  return button;
}

void Component_NGUI_CRMOfferButton::Awake() {
  s_instance = this;
  // A button made on a hidden object wakes when an offer first shows it (its listeners are added
  // first): it stays shown then.
  if (!m_listening) gameObject().SetActive(false);
}

void Component_NGUI_CRMOfferButton::OnDestroy() {
  // Clears the pointer only if it is still this button: when B was built after A, destroying A
  // must leave B registered.
  if (s_instance.Get() == this) s_instance = nullptr;
  // The subscribed actions are bound to this object, so they must be gone before it is.
  RemoveListeners();
}

void Component_NGUI_CRMOfferButton::Show(const AVCRMOffer& offer) {
  m_offer = offer;
  // A second Show without a Hide between swaps the offer but adds no second pair of listeners.
  if (!m_listening) {
    // Must be set before SetActive below: that call can wake the object for the first time, and
    // Awake would hide it again if the flag were still false.
    m_listening = true;
    (void)EventDispatcher::AddEventListener(ICRMOfferManagementService::EVENT__OFFER_UPDATE,
                                            Action::Bind<&Component_NGUI_CRMOfferButton::OnOfferUpdated>(this));
    (void)EventDispatcher::AddEventListener(ICRMOfferManagementService::EVENT__OFFER_EXPIRE,
                                            Action::Bind<&Component_NGUI_CRMOfferButton::OnOfferEnded>(this));
  }
  gameObject().SetActive(true);
  // The label is not touched here; its text changes with the next update event of this offer.
  if (platform::UISprite* sprite = Background.Get()) sprite->SetSpriteName(BackgroundSpriteName(offer));
}

void Component_NGUI_CRMOfferButton::Hide() {
  gameObject().SetActive(false);
  RemoveListeners();
}

void Component_NGUI_CRMOfferButton::RemoveListeners() {
  // Makes a repeated call harmless, as when a hidden button is destroyed later.
  if (!m_listening) return;
  m_listening = false;
  // The action is built anew, so method and object must be the same as in Show for it to match the
  // one added there.
  EventDispatcher::RemoveEventListener(ICRMOfferManagementService::EVENT__OFFER_UPDATE,
                                       Action::Bind<&Component_NGUI_CRMOfferButton::OnOfferUpdated>(this));
  EventDispatcher::RemoveEventListener(ICRMOfferManagementService::EVENT__OFFER_EXPIRE,
                                       Action::Bind<&Component_NGUI_CRMOfferButton::OnOfferEnded>(this));
}

void Component_NGUI_CRMOfferButton::Event_Pressed() {
  QVAnalyticsHelper::SendUIEvent_Revised("CRM");
  // False says that the menu was not revealed from the shop. Without an installed trigger the tap
  // still sends both analytics events.
  if (const auto& trigger = TriggerMenuSlot()) trigger(false);
  QVAnalyticsHelper::SendCRMOfferEvent("store_open", nullptr);
}

void Component_NGUI_CRMOfferButton::OnOfferUpdated(const std::string&, const EventDispatcher::Payload& payload) {
  // Another offer's update must not write its time on this button.
  if (OfferIdOf(payload) != m_offer.Id) return;
  const auto timer = payload.find(ICRMOfferManagementService::EVENT_KEY__TIMER);
  // Only a double counts; a missing timer or one of another type, such as an int, leaves the label
  // as it is.
  const auto* seconds = timer == payload.end() ? nullptr : std::any_cast<double>(&timer->second);
  if (!seconds) return;
  if (platform::UILabel* label = m_remainingTime.Get())
    label->SetText(Timer::GetDisplayString(*seconds, LeadingZeros::No, 2, ZeroValues::Keep));
}

void Component_NGUI_CRMOfferButton::OnOfferEnded(const std::string&, const EventDispatcher::Payload& payload) {
  // Hide takes both listeners off while this event is still being handled.
  if (OfferIdOf(payload) == m_offer.Id) Hide();
}

}  // namespace ashvale
