#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "board/BuildMenu_ItemDefinition.h"
#include "core/CurrencyID.h"
#include "game/shop/BaseShopItemData.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/TimedShopMenu_ItemDefinition.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class MatchObjectDefinition;
class SaveData_TimedShopEntry;
class StateSwitch;
struct ShopV2Services;

// What the item data ask of the shop that lists them: its services, the seasonal offers, the items
// seen and where the player is. The tabbed shop's manager is the one implementation.
class ShopV2ItemHost {
 public:
  virtual const ShopV2Services& Services() const = 0;
  virtual bool IsSeasonalOffer(const ShopMenu_ItemDefinition* row) const = 0;
  virtual bool IsSeasonalOffer(const BuildMenu_ItemDefinition* row) const = 0;
  virtual bool IsSeasonalOffer(const PremiumCurrencyPackDefinition* row) const = 0;
  virtual bool IsSeasonalOfferActive(const ShopMenu_ItemDefinition* row) const = 0;
  virtual bool IsSeasonalOfferActive(const BuildMenu_ItemDefinition* row) const = 0;
  virtual bool IsSeasonalOfferActive(const PremiumCurrencyPackDefinition* row) const = 0;
  virtual bool ShouldBadgeItemForSeasonalOffer(const ShopMenu_ItemDefinition* row) const = 0;
  virtual bool ShouldBadgeItemForSeasonalOffer(const BuildMenu_ItemDefinition* row) const = 0;
  virtual bool ShouldBadgeItemForSeasonalOffer(const PremiumCurrencyPackDefinition* row) const = 0;
  virtual bool HasSeenItem(const std::string& saveId) const = 0;
  virtual void MarkItemSeen(const std::string& saveId) = 0;
  virtual bool IsInCamp() const = 0;

 protected:
  ~ShopV2ItemHost() = default;
};

// The item data of the tabbed shop's lists. Each caches what its list element shows from its row;
// the values are as fresh as the last RefreshDynamicProperties, which the manager runs on every
// rebuild of the list. Each is built by the manager it asks (seen items, seasonal offers, where the
// player is) and lives as long as the manager's lists.

// A catalogue item of the egg, treasure and boutique tabs.
class ShopV2_ShopItemData final : public BaseShopItemData {
 public:
  ShopV2_ShopItemData(const ShopV2ItemHost& manager, std::shared_ptr<const ShopMenu_ItemDefinition> row);

  std::shared_ptr<const ShopMenu_ItemDefinition> ItemDefinition;
  bool IsUnlocked = false;
  bool ReadyToUnlock = false;
  std::int32_t StarsTillUnlock = 0;
  bool HasInstanceLimit = false;
  std::int32_t Cost = 0;
  std::int32_t TimesPurchased = 0;
  bool IsSoldOut = false;
  bool IsBlacklisted = false;
  bool IsSeasonalOffer = false;

  const std::string& SaveId() const { return ItemDefinition->SaveID; }
  const std::shared_ptr<const MatchObjectDefinition>& MatchObjectDefinition() const { return ItemDefinition->ObjectDef; }
  CurrencyID CurrencyType() const { return ItemDefinition->CurrencyType; }
  std::int32_t BaseCost() const { return ItemDefinition->BaseCost; }
  std::int32_t StarsToUnlock() const { return ItemDefinition->StarsToUnlock; }
  std::int32_t SaleLimit() const { return ItemDefinition->Limit; }
  std::int32_t InstanceLimit() const { return ItemDefinition->Limit; }
  std::int32_t SortOrder() const { return ItemDefinition->order; }
  void SetBlacklisted(bool value) { IsBlacklisted = value; }

  bool Visible() const override { return m_visible; }
  void SetVisible(bool value) override { m_visible = value; }
  std::string PrefabName() const override { return ItemDefinition->PrefabName(); }
  float IconScale() const override { return ItemDefinition->IconScaleFactor; }
  void InitStaticProperties() override;
  void RefreshDynamicProperties() override;
  bool ShouldBadge() const override;

 private:
  const ShopV2ItemHost* m_manager;
  bool m_visible = false;
};

// A building of the build tab (camp and level lists share the object).
class ShopV2_BuildingItemData final : public BaseShopItemData {
 public:
  ShopV2_BuildingItemData(const ShopV2ItemHost& manager, std::shared_ptr<const BuildMenu_ItemDefinition> row);

  std::shared_ptr<const BuildMenu_ItemDefinition> ItemDefinition;
  bool IsUnlocked = false;
  bool ReadyToUnlock = false;
  std::int32_t Cost = 0;
  CurrencyID CostCurrency{};
  std::int32_t StarsToUnlock = 0;
  bool IsBlacklisted = false;
  bool IsSeasonalOffer = false;

  const std::string& SaveId() const { return ItemDefinition->SaveID; }
  const std::shared_ptr<const MatchObjectDefinition>& MatchObjectDefinition() const { return ItemDefinition->ObjectDef; }
  void SetBlacklisted(bool value) { IsBlacklisted = value; }

  std::string PrefabName() const override;
  void InitStaticProperties() override;
  void RefreshDynamicProperties() override;
  bool ShouldBadge() const override;

 private:
  const ShopV2ItemHost* m_manager;
};

// A gem pack of the gems tab.
class ShopV2_PremiumCurrencyItemData final : public BaseShopItemData {
 public:
  ShopV2_PremiumCurrencyItemData(const ShopV2ItemHost& manager,
                                 std::shared_ptr<const PremiumCurrencyPackDefinition> row);

  std::shared_ptr<const PremiumCurrencyPackDefinition> ItemDefinition;
  bool HasInstanceLimit = false;
  bool IsSoldOut = false;
  bool HasValueStamp = false;
  std::string ValueStampLabel;
  bool IsSubscription = false;
  std::int32_t SubscriptionLength = 0;
  bool IsSeasonalOffer = false;

  bool Visible() const override { return m_visible; }
  void SetVisible(bool value) override { m_visible = value; }
  std::string PrefabName() const override { return ItemDefinition->IconPrefab().value_or(std::string()); }
  bool UseVideoBoothIcon() const override { return false; }
  void RefreshDynamicProperties() override;
  bool ShouldBadge() const override;

 private:
  const ShopV2ItemHost* m_manager;
  bool m_visible = false;
};

// A slot of the timed shop (slot 3 is the mystery slot, revealed by a tap once the others sold out).
class ShopV2_TimedItemData final : public BaseShopItemData {
 public:
  static constexpr const char* k_seenPreference = "have_new_timed_shop_items_been_seen";
  static constexpr std::int32_t k_mysterySlot = 3;

  ShopV2_TimedItemData(ShopV2ItemHost& manager, std::shared_ptr<const TimedShopMenu_ItemDefinition> row,
                       std::int32_t slot);

  std::shared_ptr<const TimedShopMenu_ItemDefinition> ItemDefinition;
  std::int32_t Slot = 0;
  CurrencyID CostCurrency{};
  bool ReadyToUnlock = false;
  bool HasRevealed = false;
  bool Unlocked = false;
  std::int32_t Cost = 0;

  const std::shared_ptr<const MatchObjectDefinition>& MatchObjectDefinition() const { return ItemDefinition->ObjectDef; }
  bool IsMysterySlot() const { return Slot == k_mysterySlot; }
  // The slot's entry of the timed shop's save; none when the slot is past the entries.
  const SaveData_TimedShopEntry* State() const;
  std::int32_t SaleLimit() const;
  std::int32_t TimesPurchased() const;

  bool Visible() const override { return true; }
  bool UseVideoBoothIcon() const override;
  std::string PrefabName() const override;
  void InitStaticProperties() override;
  void RefreshDynamicProperties() override;
  bool ShouldBadge() const override;
  // The player tapped the mystery item to reveal it.
  void OnTapToReveal();
  // The same object for another offer in the slot (a new set of timed-shop slots): the list elements
  // of an open shop keep referring to it.
  void Rebind(std::shared_ptr<const TimedShopMenu_ItemDefinition> row, std::int32_t slot);

 private:
  ShopV2ItemHost* m_manager;
  bool _didTapToReveal = false;
};

// Switches HUD art between the tabbed shop ("new") and the legacy shop ("old") when it is created.
class ShopV2_ShopStateSwitch final : public platform::Component {
 public:
  ShopV2_ShopStateSwitch() : platform::Component(platform::Ticks::None) {}

  platform::Handle<ashvale::StateSwitch> StateSwitch;

  // Whether the tabbed shop is on: the game's shop manager answers, installed by the game root.
  static void SetEnabledSource(std::function<bool()> source);

 protected:
  void Start() override;
};

}  // namespace ashvale
