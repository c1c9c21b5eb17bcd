#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/EconTypes.h"
#include "features/dragon_house/menu/DragonHouseMenu_ItemViews.h"
#include "features/dragon_house/menu/DragonHouseMenu_TabViews.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/TextLabel.h"
#include "ui/widgets/StateSwitch.h"

namespace platform {
class CanvasGroup;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class DragonHouseMenu_ShopItemData;
class ShopV2_PremiumCurrencyItemData;
struct BundleItem;

// A dust-shop item of the house: waits behind its mood points until one tap activates the unlock
// (kept by save id), then sells up to its purchase limit. A purchase charges once, puts the item
// into the basket, counts its limit record and saves the player data with all of it.
class DragonHouseMenu_ShopItemView final : public DragonHouseMenu_BaseItemView {
 public:
  static constexpr const char* k_chargedKillPoint = "dh_shop.charged";
  static constexpr const char* k_savedKillPoint = "dh_shop.saved";

  DragonHouseMenu_ShopItemData* ItemData() const;
  std::int32_t QuantityRemaining() const;

  void Render() override;
  void BT_Tap();
  void BT_ItemInfoPressed();
  void ExecuteShopItemPurchase(DragonHouseMenu_ShopItemData& item, EnumEconSpendType spendType);
  std::string GetEconSpendLocation() const override;

 protected:
  std::int32_t GetCostAmount() const override;
  CurrencyID GetCostCurrency() const override;
  void RefreshItemState() override;
  std::string GetAnalyticsStoreType() const override;
  bool WorldIconKillTweens() const override;
  void ExecutePurchase() override;
};

// The shop tab: one element template for every item.
class DragonHouseMenu_ShopTabContentView final : public DragonHouseMenu_BaseTabContentView {
 public:
  std::string ElementTemplate;
  std::string GetStoreType() const override { return "dh_shop"; }
  std::string GetScrollViewElement(const QVScrollViewElementData&) override { return ElementTemplate; }
};

// A gem pack of the house's gem tab: bought through the store; its bonus items' icons are made only
// while the element is in view.
class DragonHouseMenu_GemItemView final : public DragonHouseMenu_BaseItemView {
 public:
  struct BonusObject {
    platform::Handle<Component_UGUI_DrawnObjectIcon> Icon;
    platform::Handle<platform::TextLabel> Quantity;
  };

  platform::Handle<platform::TextLabel> PriceLabel;
  platform::Handle<platform::TextLabel> GemAmountLabel;
  platform::Handle<platform::GameObject> ValueMultiplierBadgeContainer;
  platform::Handle<platform::TextLabel> ValueMultiplierBadgeLabel;
  platform::Handle<StateSwitch> SubscriptionStateSwitch;
  std::vector<BonusObject> BonusObjects;

  ShopV2_PremiumCurrencyItemData* ItemData() const;
  void Render() override;
  void OnViewportVisibilityChanged() override;
  void BT_Tap();
  void BT_BonusItem(std::int32_t index);
  void BT_BonusItemInfoPressed_1() { OnBonusItemPressed(0); }
  void BT_BonusItemInfoPressed_2() { OnBonusItemPressed(1); }
  void BT_BonusItemInfoPressed_3() { OnBonusItemPressed(2); }
  void BT_BonusItemInfoPressed_4() { OnBonusItemPressed(3); }
  void BT_BonusItemInfoPressed_5() { OnBonusItemPressed(4); }
  void OnBonusItemPressed(std::int32_t index);
  void ShowInfoForBonusItem(const BundleItem& item);

 protected:
  std::int32_t GetCostAmount() const override { return -1; }
  CurrencyID GetCostCurrency() const override { return kNoCurrency; }
  void RefreshItemState() override { _itemState = ItemState::Unlocked; }
  std::string GetAnalyticsStoreType() const override { return "iap"; }

 private:
  void RenderBonusIcons();
  void SendPurchaseFunnel(const std::string& type, const std::string& details) const;
};

// The gem tab: the gem packs with the subscription anchored above them, and the notice that a lack
// of gems led here, shown once per such opening: the content fades in after 0.5 s and the notice
// goes PopRemainTimeSeconds + 0.85 s after the refresh, or at a tap.
class DragonHouseMenu_GemTabContentView final : public DragonHouseMenu_BaseTabContentView {
 public:
  std::string NormalTemplate;
  std::string SubscriptionTemplate;
  platform::Handle<platform::GameObject> RedirectPopupContainer;
  platform::Handle<platform::CanvasGroup> FadeGroup;
  float PopRemainTimeSeconds = 3.0f;

  std::string GetStoreType() const override { return "dh_iap"; }
  std::string GetScrollViewElement(const QVScrollViewElementData& item) override;
  void BT_OnRedirectPopupDismissed();

 protected:
  void OnInit() override;
  void OnRefresh() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  using Events = SystemEventManager<SystemEventType>;
  void OnPremiumItemsUpdated(Events::SystemEvent event);
  void UnsubscribeItems();
  void PlayOpenAnimation();
  platform::Routine OpenAnimation();
  platform::Routine HideAnimation();
  void CancelAnimations();

  std::optional<platform::RoutineHandle> _tweenOpen;
  std::optional<platform::RoutineHandle> _tweenHide;
  std::optional<int> m_fadeTween;
  Events* m_itemsBus = nullptr;
};

// The gem tab's opening from a refused gem price inside the house: the house dialog on its gem tab
// with the notice (installed as the wallet's hook by the house feature).
void OpenDragonHouseGemShop();

}  // namespace ashvale
