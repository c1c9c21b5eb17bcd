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

  Events* m_events = nullptr;
};

}  // namespace ashvale
