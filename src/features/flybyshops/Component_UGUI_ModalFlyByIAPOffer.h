/*
 * Declares the dialog that sells one gem pack, and the definition object that carries the offer
 * into it. The definition passes the offer as a plain pointer, and the dialog's rendering and
 * purchase handling work from that offer. The widget handles are public so that the code building
 * the template can fill them in. One static entry point shows a bundle item's information without
 * an instance of this dialog, and the items offer's dialog uses it too.
 */
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

struct BundleItem;
class Component_UGUI_DrawnObjectIcon;
class FlyByShopIAPOffer;
class PremiumCurrencyPackDefinition;
class StateSwitch;

// The IAP offer's dialog: the gem pack with its store price, its gems (or daily payout for a
// subscription), its bonus objects and its badges; buying goes to the store through the offer.
class Component_UGUI_ModalFlyByIAPOffer final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalFlyByIAPOffer";
  static constexpr std::size_t kBonusSlots = 5;

  class ModalDefinition final : public ModalDialogDefinition {
   public:
    // Takes the offer by reference, so a definition built this way starts with a non-null pointer.
    // It does not own the offer, which has to outlive the definition.
    explicit ModalDefinition(FlyByShopIAPOffer& offer) : ModalDialogDefinition(kTemplateName), Offer(&offer) {}
    FlyByShopIAPOffer* Offer = nullptr;
  };

  struct BonusObject {
    platform::Handle<Component_UGUI_DrawnObjectIcon> Icon;
    platform::Handle<platform::TextLabel> Quantity;
  };

  ~Component_UGUI_ModalFlyByIAPOffer() override;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void Render();
  void OnPurchaseClicked();
  // The bonus slot's object in a one-button information dialog.
  void OnBonusItemClicked(std::size_t slot);
  // Static because it needs only the item: the items dialog passes a BundleItem made from a prefab
  // name with a quantity of 1.
  static void ShowInfoForBonusItem(const BundleItem& item);

  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<platform::TextLabel> Name;
  platform::Handle<platform::TextLabel> GemAmountLabel;
  platform::Handle<platform::TextLabel> PriceLabel;
  platform::Handle<platform::TextLabel> ItemCount;
  platform::Handle<platform::TextLabel> ValueMultiplierBadgeLabel;
  std::array<platform::Handle<platform::TextLabel>, 2> Description;
  platform::Handle<StateSwitch> SubscriptionStateSwitch;
  platform::Handle<StateSwitch> SoldOutSwitch;
  platform::Handle<platform::GameObject> PremiumRaysVfx;
  platform::Handle<platform::GameObject> ValueMultiplierBadgeContainer;
  platform::Handle<Component_UGUI_DrawnObjectIcon> WorldIconView;
  std::array<BonusObject, kBonusSlots> BonusObjects;

 protected:
  void OnDestroy() override;

 private:
  FlyByShopIAPOffer* Offer() const;
  std::shared_ptr<PremiumCurrencyPackDefinition> _packDefinition() const;
  void UnloadIcons();
};

}  // namespace ashvale
