#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
class GameObject;
}

namespace ashvale {

class FlyByShopItemsOffer;
class MatchObjectDefinition;
class StateSwitch;

// One sale slot of the items dialog: the object's name and details and a buy button showing the
// price, "Free" or sold out.
class PurchasableMatchObjectView final : public platform::Component {
 public:
  PurchasableMatchObjectView() : platform::Component(platform::Ticks::None) {}

  void Init(std::shared_ptr<const MatchObjectDefinition> definition, std::int32_t cost, bool purchased, std::int32_t index);
  void Render();
  // The owner's word that the purchase has happened: sold out.
  void OnPurchased();

  platform::Handle<StateSwitch> ButtonStateSwitch;
  platform::Handle<platform::TextLabel> ButtonLabel;
  platform::Handle<platform::TextLabel> ItemName;
  platform::Handle<platform::TextLabel> ItemDetails;
  bool Purchased() const { return _purchased; }

 private:
  std::shared_ptr<const MatchObjectDefinition> _matchObjectDefinition;
  std::int32_t _cost = 0;
  bool _purchased = false;
  std::int32_t _index = 0;
};

// The purchase bubble: how many objects bought in this sale wait to be dropped onto the board.
class PurchaseBubbleView final : public platform::Component {
 public:
  PurchaseBubbleView() : platform::Component(platform::Ticks::None) {}
  void Render(std::size_t items);
  platform::Handle<platform::TextLabel> CountLabel;
};

// The items offer's dialog: up to three objects of the travelling merchant with their buy buttons,
// and the bubble of what was bought, dropped onto the board in one orb when the dialog closes.
class Component_UGUI_ModalFlyByItemOffers final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalFlyByItemOffers";
  using Events = ashvale::SystemEventManager<SystemEventType>;

  class ModalDefinition final : public ModalDialogDefinition {
   public:
    ModalDefinition(FlyByShopItemsOffer& offer, Events* events)
        : ModalDialogDefinition(kTemplateName), ItemsOffer(&offer), SystemEvents(events) {}
    FlyByShopItemsOffer* ItemsOffer = nullptr;
    Events* SystemEvents = nullptr;
  };

  ~Component_UGUI_ModalFlyByItemOffers() override;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void Render();
  void OnPurchaseClicked(std::int32_t index);

  static void RegisterTemplate(platform::Engine& engine);

  std::array<platform::Handle<PurchasableMatchObjectView>, 3> ItemViews;
  platform::Handle<PurchaseBubbleView> BubbleView;

 private:
  void OnItemPurchased(Events::SystemEvent event);
  void OnAllItemsPurchased(Events::SystemEvent event);
  void Unsubscribe();
  FlyByShopItemsOffer* Offer() const;

  Events* m_events = nullptr;
};

}  // namespace ashvale
