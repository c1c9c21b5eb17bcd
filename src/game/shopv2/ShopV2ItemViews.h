#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "economy/EconTypes.h"
#include "game/shopv2/BaseShopScrollViewElement.h"

namespace ashvale {

class ShopMenu_ItemDefinition;
class ShopV2Manager;
class ShopV2_ShopItemData;

// The base of the tabbed shop's item views: the player's stars against an item's requirement, the
// spend location of its analytics, and the soft-currency purchase that charges the wallet, counts
// the item's limit and puts the object into the level's basket, all in one player save.
class BaseShopV2ScrollViewElement : public BaseShopScrollViewElement {
 public:
  static constexpr const char* k_chargedKillPoint = "shop_v2.charged";
  static constexpr const char* k_savedKillPoint = "shop_v2.saved";

  // The stats name of the shop's open tab, which the dialog sets; empty until a tab opened.
  static inline std::string OpenTabStatsName;

  // The manager; unset: the tabbed shop dialog's.
  ShopV2Manager* _manager = nullptr;
  ShopV2Manager* Manager() const;
  // Where the content view placed the element.
  std::int32_t Row = 0;
  std::int32_t Column = 0;

  std::string CurrentLevel() const;
  // Completes the purchase of the catalogue item in progress; false when it was refused (nothing
  // is charged then).
  bool ExecuteShopItemPurchase(ShopV2_ShopItemData& shopItemData, EnumEconSpendType spendType);
  bool AddPurchaseToBasket(std::shared_ptr<const MatchObjectDefinition> matchObject, bool constructionSite);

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
  void Render() override;

 protected:
  void RefreshItemState() override;
  std::int32_t GetCostAmount() const override;
  CurrencyID GetCostCurrency() const override;
  std::string GetAnalyticsStoreType() const override;
  bool WorldIconKillTweens() const override;
  void ExecutePurchase() override;

 private:
  void Unlock();
};

}  // namespace ashvale
