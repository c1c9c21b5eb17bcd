#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/data/CategoryID.h"
#include "core/CurrencyID.h"

namespace ashvale {

struct BoardRegistries;
class ExcelTextDataObject;
class MatchObjectDefinition;

// The price rules the shop and building catalogues share. Prices are worked out in 64 bits and held
// to [0, int32 max], so no crowd of objects on the board makes a price wrap round to negative or free.
struct ShopCostRules {
  // The item levels of the live objects of the category on the board; none when the registry has no
  // entry for it (no object of the category was ever registered).
  static std::optional<std::vector<std::int32_t>> CategoryLevels(const BoardRegistries* registries,
                                                                 CategoryID category);
  // Each object weighs 3^(L-1): level 1 counts 1, level 2 counts 3 ...; level 0 counts 1 and a negative
  // level 0. The sum saturates at int32 max.
  static std::int64_t Weight(const std::vector<std::int32_t>& levels);
  static std::int32_t HoldToPriceRange(std::int64_t cost);
};

// What an unlock query reads: what the player has earned (stars over all levels, or the dragon house's
// mood points) and whether the player activated the item's unlock.
struct UnlockProgress {
  std::int32_t earned = 0;
  bool activated = false;
};

// The member of CurrencyID that the text names (case ignored when asked); the zero value otherwise.
enum class NameCase { Exact, Ignored };
CurrencyID CurrencyIDFromName(std::string_view text, NameCase nameCase = NameCase::Exact);

// Columns of "_Data_Catalog_Build", by their header names.
enum class _Data_Catalog_Build : std::int32_t {
  Save_ID = 0,
  Prefab = 1,
  Stars_to_Unlock = 2,
  Cost = 3,
  Cost_Increment = 4,
  Cost_Increment_Category = 5,
  Currency = 6,
  Build_Hrs = 7,
  Build_Mins = 8,
  Build_Secs = 9,
  Build_Site_Prefab = 10,
  Show_in_Home_Menu = 11,
  Show_in_Level_Menu = 12,
  Speed_Up_Cost = 13,
  ShopV2Only = 14,
  Order = 15,
  OrderV2 = 16,
};

// One building of the build menu: the building it makes, the build site standing in for it while
// dragons build, how long building takes, its price and unlock, and where it is offered. Read once at
// start-up from "_Data_Catalog_Build" into MenuItemDefinitions.
class BuildMenu_ItemDefinition {
 public:
  static constexpr std::string_view k_DataResourceFileName = "_Data_Catalog_Build";

  std::string SaveID;
  std::string PrefabName;
  std::string BuildSitePrefabName;
  std::int32_t BuildTime_Hours = 0;
  std::int32_t BuildTime_Mins = 0;
  std::int32_t BuildTime_Seconds = 0;
  std::int32_t StarsToUnlock = 0;
  CurrencyID CurrencyType{};
  std::int32_t SpeedUpCost = 0;
  std::int32_t BaseCost = 0;
  std::int32_t CostIncrement = 0;
  CategoryID CostIncrementCategory = CategoryID::NONE;
  bool ShowInHomeMenu = false;
  bool ShowInLevelMenu = false;
  // Not read from the sheet: every loaded building is offered by the legacy build menu too.
  bool ShopV2Only = false;
  std::shared_ptr<const MatchObjectDefinition> ObjectDef;
  std::int32_t order = 0;
  // Not read from the sheet: a tabbed-shop variant ordering by it falls back to order.
  std::int32_t orderV2 = -1;

  float BuildTimeInSeconds() const {
    return static_cast<float>(BuildTime_Hours) * 3600.0f + static_cast<float>(BuildTime_Mins) * 60.0f +
           static_cast<float>(BuildTime_Seconds);
  }

  // Base cost plus the increment per weighted object of the category (levels: as CategoryLevels
  // gives them; none: no registry entry). No permanent increase and no cap.
  std::int32_t GetCurrentCost(const std::optional<std::vector<std::int32_t>>& categoryLevels) const;
  std::int32_t GetCurrentCost(const BoardRegistries* registries) const;
  bool HasCostIncrement() const { return CostIncrement > 0; }

  bool Unlocked(const UnlockProgress& progress) const { return StarsToUnlock < 1 || progress.activated; }
  bool Locked(const UnlockProgress& progress) const { return progress.earned < StarsToUnlock && !progress.activated; }
  bool ReadyToUnlock(const UnlockProgress& progress) const {
    return StarsToUnlock >= 1 && !Locked(progress) && !progress.activated;
  }
  std::int32_t UnlockIn(const UnlockProgress& progress) const;

  // The building catalogue in sheet order, for the life of the process.
  static std::vector<std::shared_ptr<BuildMenu_ItemDefinition>>& MenuItemDefinitions();

  struct LoadResult {
    bool sheetFound = false;
    std::int32_t added = 0;
    std::int32_t duplicates = 0;  // rows dropped because an earlier row of this load had their save id
  };
  // Reads the sheet from the named assets; a missing sheet is logged as an error and adds nothing.
  static LoadResult Init_LoadDefinitions();
  // Appends every row with a template, unless a row of this load already had its save id. Definitions
  // already listed stay.
  static LoadResult Init_LoadDefinitions(const ExcelTextDataObject& sheet);
};

}  // namespace ashvale
