#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CurrencyID.h"
#include "core/RangeI.h"

namespace ashvale {

class MatchObjectDefinition;
class SaveData_TimedShopEntry;

// The price tiers of the timed shop: three paid slots and the Mystery slot.
enum class TimedShopPriceTier : std::int32_t { One = 0, Two = 1, Three = 2, Mystery = 3 };

// "One", "Two", "Three", "Mystery" (the number for anything else).
std::string TimedShopPriceTierName(TimedShopPriceTier tier);

// Columns of "_Data_TimedShop", by their header names.
enum class _Data_TimedShop : std::int32_t {
  Timed_Shop_ID = 0,
  Loot_or_Prefab_ID = 1,
  Price_Tier = 2,
  Weight = 3,
  Stars_Min = 4,
  Stars_Max = 5,
  Base_Cost = 6,
  Currency = 7,
  Cost_Increment = 8,
  Sale_Limit_Range = 9,
  Tag = 10,
  Required_Discovery = 11,
};

// One offer of the timed shop (a row of "_Data_TimedShop", or a daily deal of the dragon house): a
// loot table or a template, its tier and weight in the pick, its price rising per purchase of its
// slot, and its sale limit range. A pick or a restore sets the object on offer and the sale limit on
// this object itself: one object per row, so a row fills one slot at a time.
class TimedShopMenu_ItemDefinition {
 public:
  std::string TimedShopId;
  std::string LootOrPrefabId;
  std::string LootId;    // set when LootOrPrefabId names a loot table
  std::string PrefabId;  // set otherwise, and by a restore
  TimedShopPriceTier Slot = TimedShopPriceTier::One;
  std::int32_t Weight = 0;
  std::int32_t BaseCost = 0;
  CurrencyID CurrencyType = CurrencyID::Emblems;
  std::int32_t CostIncrement = 0;
  std::optional<RangeI> SaleLimitRange;
  std::vector<std::string> Tags;
  std::shared_ptr<const MatchObjectDefinition> RequireDiscoveryOf;

  // Set when the slot is filled or restored.
  std::int32_t SaleLimit = 0;
  std::shared_ptr<const MatchObjectDefinition> ObjectDef;
  std::string PrefabName;

  bool Unlocked() const { return true; }
  bool ReadyToUnlock() const { return false; }
  bool Locked() const { return false; }

  // The slot entry of this offer in the camp's saved slots; none when there is none.
  SaveData_TimedShopEntry* GetSaveData() const;
  // BaseCost + times purchased of its slot entry × CostIncrement (BaseCost without an entry); no cap.
  std::int32_t GetCurrentCost() const;
};

}  // namespace ashvale
