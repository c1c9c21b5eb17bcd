#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/CurrencyID.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/shop/BaseShopItemData.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/TimedShopMenu_ItemDefinition.h"

namespace ashvale {

class MatchObjectDefinition;
class SaveData_TimedShopEntry;

// The item data of the dragon-house menu's lists: what an element of the inventory, gacha,
// daily-deal or dust-shop tab shows, cached by RefreshDynamicProperties from the house record and
// the catalogue. The menu manager owns them; two are equal only when they are the same object.

// A house item of the inventory tab: visible while the inventory holds one.
class DragonHouseMenu_InventoryItemData final : public BaseShopItemData {
 public:
  explicit DragonHouseMenu_InventoryItemData(std::shared_ptr<const ashvale::MatchObjectDefinition> definition);

  std::shared_ptr<const ashvale::MatchObjectDefinition> MatchObjectDefinition;
  std::int32_t AmountInInventory = 0;

  std::string PrefabName() const override;
  bool Visible() const override { return m_visible; }
  void SetVisible(bool value) override { m_visible = value; }
  void InitStaticProperties() override;
  void RefreshDynamicProperties() override;
  bool ShouldBadge() const override { return Visible() && !HasSeen(); }

 private:
  bool m_visible = false;
};

// A gacha tier of the gacha tab: always visible, never badged.
class DragonHouseMenu_GachaItemData final : public BaseShopItemData {
 public:
  explicit DragonHouseMenu_GachaItemData(DragonHouseGachaTierR0 tier);

  DragonHouseGachaTierR0 GachaDefinition;

  // The object definition of the tier's template; none when unknown.
  std::shared_ptr<const ashvale::MatchObjectDefinition> MatchObjectDefinition() const;
  std::string PrefabName() const override { return GachaDefinition.PrefabName; }
  bool Visible() const override { return true; }
  bool ShouldBadge() const override { return false; }
  bool IsFreeGacha() const { return false; }
};

// One saved daily deal of the daily-deals tab.
class DragonHouseMenu_DailyDealsItemData final : public BaseShopItemData {
 public:
  DragonHouseMenu_DailyDealsItemData(TimedShopPriceTier slot, std::shared_ptr<TimedShopMenu_ItemDefinition> definition);

  std::shared_ptr<TimedShopMenu_ItemDefinition> ItemDefinition;
  TimedShopPriceTier Slot = TimedShopPriceTier::One;
  CurrencyID CostCurrency{};
  bool ReadyToUnlock = false;
  bool HasRevealed = false;
  bool Unlocked = false;
  std::int32_t Cost = 0;

  const std::shared_ptr<const ashvale::MatchObjectDefinition>& MatchObjectDefinition() const {
    return ItemDefinition->ObjectDef;
  }
  bool IsMysterySlot() const { return Slot == TimedShopPriceTier::Mystery; }
  // The deal's saved entry in the house record; none.
  const SaveData_TimedShopEntry* State() const;
  std::int32_t SaleLimit() const;
  std::int32_t TimesPurchased() const;

  bool Visible() const override { return true; }
  void InitStaticProperties() override;
  void RefreshDynamicProperties() override;
  bool ShouldBadge() const override;
  // The player reveals the deal: its id is marked seen.
  void OnTapToReveal();
};

// A dust-shop item of the shop tab.
class DragonHouseMenu_ShopItemData final : public BaseShopItemData {
 public:
  explicit DragonHouseMenu_ShopItemData(std::shared_ptr<const ShopMenu_ItemDefinition> definition);

  std::shared_ptr<const ShopMenu_ItemDefinition> ShopItemDefinition;
  bool IsUnlocked = false;
  bool ReadyToUnlock = false;
  std::int32_t StarsTillUnlock = 0;
  bool HasInstanceLimit = false;
  std::int32_t Cost = 0;
  std::int32_t TimesPurchased = 0;
  bool IsSoldOut = false;
  bool IsBlacklisted = false;

  const std::string& SaveId() const { return ShopItemDefinition->SaveID; }
  std::int32_t SortOrder() const { return ShopItemDefinition->order; }
  void SetBlacklisted(bool value) { IsBlacklisted = value; }

  std::string PrefabName() const override { return ShopItemDefinition->PrefabName(); }
  float IconScale() const override { return ShopItemDefinition->IconScaleFactor; }
  bool Visible() const override { return m_visible; }
  void SetVisible(bool value) override { m_visible = value; }
  void InitStaticProperties() override;
  void RefreshDynamicProperties() override;
  bool ShouldBadge() const override;

 private:
  bool m_visible = false;
};

}  // namespace ashvale
