#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/EconTypes.h"
#include "game/shopv2/BaseShopScrollViewElement.h"

namespace ashvale {

class ShopMenu_ItemDefinition;
class ShopV2Manager;
class ShopV2_BuildingItemData;
class ShopV2_ShopItemData;
class ShopV2_TimedItemData;
struct SeasonalOffer;

class BaseShopV2ScrollViewElement;

// What a tabbed shop purchase needs once its element may be gone (the shop is destroyed while the
// confirmation is stacked over it), taken when the purchase starts: the shop's manager and the item
// data (both belong to the game root, not to the shop dialog), the object, the price and where in
// the shop it was bought.
struct ShopV2PurchaseContext {
  ShopV2Manager* manager = nullptr;
  std::shared_ptr<QVScrollViewElementData> data;
  std::shared_ptr<const MatchObjectDefinition> object;
  CurrencyID currency = kNoCurrency;
  std::int32_t cost = 0;
  std::string storeType;
  std::string location;
  // The element that started it, redrawn afterwards while it exists.
  platform::Handle<BaseShopV2ScrollViewElement> view;

  std::string CurrentLevel() const;
  // The object into the current level's basket, saved with the player data.
  bool AddToBasket(bool constructionSite) const;
  // The purchase of a catalogue item: false when it was refused (nothing is charged then).
  bool BuyShopItem(ShopV2_ShopItemData& item, EnumEconSpendType spendType) const;
};

// The base of the tabbed shop's item views: the player's stars against an item's requirement, the
// spend location of its analytics, and the soft-currency purchase that charges the wallet, counts
// the item's limit and puts the object into the level's basket, all in one player save.
class BaseShopV2ScrollViewElement : public BaseShopScrollViewElement {
 public:
  static constexpr const char* k_chargedKillPoint = "shop_v2.charged";
  static constexpr const char* k_savedKillPoint = "shop_v2.saved";

  // The manager; unset: the tabbed shop dialog's.
  ShopV2Manager* _manager = nullptr;
  ShopV2Manager* Manager() const;
  std::string CurrentLevel() const;
  // Shows the item information popup of the board object at this price, the view's tap as its buy
  // button.
  void RaiseItemInfo(std::shared_ptr<const MatchObjectDefinition> object, std::function<void()> buy) const;
  // The purchase just started, as its step will need it.
  ShopV2PurchaseContext PurchaseContext();

 protected:
  std::int32_t CurrentStars() const override;
  void OnCannotAfford(const MatchObjectDefinition& definition) override;
  std::string GetEconSpendLocation() const override;
};

// An egg or treasure chest of the egg and treasure tabs, paid in a soft currency or gems.
class ShopV2_EggTreasureItemView : public BaseShopV2ScrollViewElement {
 public:
  ShopV2_ShopItemData* ItemData() const;
  void BT_Tap();
  void BT_ItemInfoPressed();
  void Render() override;

 protected:
  void RefreshItemState() override;
  std::int32_t GetCostAmount() const override;
  CurrencyID GetCostCurrency() const override;
  std::string GetAnalyticsStoreType() const override;
  bool WorldIconKillTweens() const override;
  std::function<void()> MakePurchaseStep() override;
  // Buys the egg or chest of the context; false when refused.
  static bool Buy(const ShopV2PurchaseContext& purchase);

 private:
  void Unlock();
};

// A building of the build tab: bought as a construction site, refused while the board has no room.
class ShopV2_BuildItemView : public BaseShopV2ScrollViewElement {
 public:
  ShopV2_BuildingItemData* ItemData() const;
  void BT_Tap();
  void Render() override;

 protected:
  void RefreshItemState() override;
  std::int32_t GetCostAmount() const override;
  CurrencyID GetCostCurrency() const override;
  std::string GetAnalyticsStoreType() const override { return "build_shop"; }
  std::function<void()> MakePurchaseStep() override;
  // Buys the construction site of the context; false when refused.
  static bool Buy(const ShopV2PurchaseContext& purchase);

 private:
  void Unlock();
};

// A catalogue item of the boutique tab: always unlocked; a limit below 1 is no limit.
class ShopV2_BoutiqueItemView : public BaseShopV2ScrollViewElement {
 public:
  ShopV2_ShopItemData* ItemData() const;
  void BT_Tap();
  void Render() override;

 protected:
  void RefreshItemState() override { _itemState = ItemState::Unlocked; }
  std::int32_t GetCostAmount() const override;
  CurrencyID GetCostCurrency() const override;
  std::string GetAnalyticsStoreType() const override { return "boutique_shop"; }
  std::function<void()> MakePurchaseStep() override;
};

// A slot of the timed shop's tab; the mystery slot is revealed by a tap once the paid slots sold out,
// and its checks light one per sold-out slot.
class ShopV2_VavuItemView : public BaseShopV2ScrollViewElement {
 public:
  std::vector<platform::Handle<StateSwitch>> MysteryItemSoldChecks;

  ShopV2_TimedItemData* ItemData() const;
  void BT_Tap();
  void BT_ItemInfoPressed();
  void Render() override;

 protected:
  void RefreshItemState() override;
  std::int32_t GetCostAmount() const override;
  CurrencyID GetCostCurrency() const override;
  std::string GetAnalyticsStoreType() const override { return "vavu_shop"; }
  std::function<void()> MakePurchaseStep() override;
};

// The seasonal-offer look shared by the egg, treasure and building variants: the discount badge,
// the header art and the countdown, refreshed once a second while the element is in the viewport.
struct ShopV2SeasonalOfferWidgets {
  static constexpr platform::Color k_lastHourColor{0.843f, 0.176f, 0.176f, 1.0f};

  platform::Handle<platform::GameObject> HeaderContainer;
  platform::Handle<platform::GameObject> SeasonalOfferBadgeContainer;
  platform::Handle<platform::TextLabel> SeasonalOfferPercentageOffLabel;
  platform::Handle<platform::TextLabel> SeasonalOfferTimerLabel;

  // The countdown's sections: one with a day or more left, two with an hour or more, else one.
  static int CountdownSections(std::int64_t secondsLeft);
  // The badge and the timer for the offer (none: no offer runs).
  void Render(const std::optional<SeasonalOffer>& offer, std::int64_t secondsLeft);
  void RenderTimer(const std::optional<SeasonalOffer>& offer, std::int64_t secondsLeft);
};

class ShopV2_EggTreasureItemView_SeasonalOffer final : public ShopV2_EggTreasureItemView {
 public:
  ShopV2SeasonalOfferWidgets Seasonal;

  ShopV2_EggTreasureItemView_SeasonalOffer() { SetTicks(platform::Ticks::Update); }
  void Render() override;

 protected:
  void RenderSeasonalOffer() override;
  std::function<void()> MakePurchaseStep() override;
  void Update() override;
  void OnEnable() override;

 private:
  void UpdateTimer();
  double m_nextTimerUpdate = 0.0;
};

class ShopV2_BuildItemView_SeasonalOffer final : public ShopV2_BuildItemView {
 public:
  ShopV2SeasonalOfferWidgets Seasonal;

  ShopV2_BuildItemView_SeasonalOffer() { SetTicks(platform::Ticks::Update); }
  void Render() override;

 protected:
  void RenderSeasonalOffer() override;
  std::function<void()> MakePurchaseStep() override;
  void Update() override;
  void OnEnable() override;

 private:
  void UpdateTimer();
  double m_nextTimerUpdate = 0.0;
};

}  // namespace ashvale
