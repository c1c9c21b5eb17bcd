#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "features/flybyshops/PurchasableMatchObjectView.h"
#include "features/flybyshops/PurchaseBubbleView.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
class GameObject;
}

namespace ashvale {

class FlyByShopItemsOffer;
class MatchObjectDefinition;

// The items offer's dialog: up to three objects of the travelling merchant with their buy buttons,
// and the bubble of what was bought, dropped onto the board in one orb when the dialog closes.
class Component_UGUI_ModalFlyByItemOffers final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalFlyByItemOffers";
  using Events = ashvale::SystemEventManager<SystemEventType>;

  class ModalDefinition final : public ModalDialogDefinition {
   public:
    using EventsSource = std::function<Events*()>;
    // The bus comes through a source that answers none once the game root is gone, so a dialog
    // destroyed after the root (at shutdown) does not reach for it.
    ModalDefinition(FlyByShopItemsOffer& offer, EventsSource events)
        : ModalDialogDefinition(kTemplateName), ItemsOffer(&offer), SystemEvents(std::move(events)) {}
    // A bus that outlives the dialog.
    ModalDefinition(FlyByShopItemsOffer& offer, Events* events)
        : ModalDefinition(offer, EventsSource([events] { return events; })) {}
    FlyByShopItemsOffer* ItemsOffer = nullptr;
    EventsSource SystemEvents;
  };

  ~Component_UGUI_ModalFlyByItemOffers() override;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void Render();
  void OnPurchaseClicked(std::int32_t index);
  // The slot's object in a one-button information dialog.
  void OnInfoClicked(std::int32_t index, const std::shared_ptr<const MatchObjectDefinition>& definition);

  static void RegisterTemplate(platform::Engine& engine);

  std::array<platform::Handle<PurchasableMatchObjectView>, 3> ItemViews;
  platform::Handle<PurchaseBubbleView> BubbleView;

 private:
  void OnItemPurchased(Events::SystemEvent event);
  void OnAllItemsPurchased(Events::SystemEvent event);
  void Unsubscribe();
  FlyByShopItemsOffer* Offer() const;

  ModalDefinition::EventsSource m_events;
  bool m_subscribed = false;
};

}  // namespace ashvale
