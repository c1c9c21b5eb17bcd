#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/shopv2/ShopV2ItemViews.h"

namespace ashvale {

class ShopV2_PremiumCurrencyItemData;

// A gem pack of the tabbed shop's gem tab: its name, price, gems (a subscription's payout), the
// one-off quantity, the value badge and the bonus items, whose icons are made only while the element
// is near the viewport. A tap goes straight to the store (a subscription to the daily pass's
// confirmation); the store's GemsPurchased drives the shop's celebration and the tab's rebuild.
class ShopV2_GemItemView : public BaseShopV2ScrollViewElement {
 public:
  static constexpr std::size_t k_bonusSlots = 5;

  struct BonusObject {
    platform::Handle<Component_UGUI_DrawnObjectIcon> Icon;
    platform::Handle<platform::TextLabel> Quantity;
  };

  platform::Handle<platform::TextLabel> NameSubheader;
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
  // The one-button information dialog of the bonus item at the index.
  void BT_BonusItem(std::int32_t index);
  void BT_BonusItemInfoPressed_1() { OnBonusItemPressed(0); }
  void BT_BonusItemInfoPressed_2() { OnBonusItemPressed(1); }
  void BT_BonusItemInfoPressed_3() { OnBonusItemPressed(2); }
  void BT_BonusItemInfoPressed_4() { OnBonusItemPressed(3); }
  void BT_BonusItemInfoPressed_5() { OnBonusItemPressed(4); }
  // The shop's information popup of the bonus item at the index, without a purchase.
  void OnBonusItemPressed(std::int32_t index);

 protected:
  void RefreshItemState() override { _itemState = ItemState::Unlocked; }
  std::int32_t GetCostAmount() const override { return -1; }
  CurrencyID GetCostCurrency() const override { return kNoCurrency; }
  std::string GetAnalyticsStoreType() const override { return "iap"; }

 private:
  void RenderBonusIcons();
  void SendPurchaseFunnel(const std::string& type, const std::string& details, const std::string& location) const;
};

// A subscription pack: its description texts give the subscription's length in days.
class ShopV2_GemItemView_Subscription final : public ShopV2_GemItemView {
 public:
  void Render() override;
};

// A seasonal-offer pack: the offer's header, badge text and countdown, refreshed once a second.
class ShopV2_GemItemView_SeasonalOffer final : public ShopV2_GemItemView {
 public:
  ShopV2SeasonalOfferWidgets Seasonal;

  ShopV2_GemItemView_SeasonalOffer() { SetTicks(platform::Ticks::Update); }
  void Render() override;

 protected:
  void Update() override;
  void OnEnable() override;

 private:
  void UpdateTimer();
  double m_nextTimerUpdate = 0.0;
};

}  // namespace ashvale
