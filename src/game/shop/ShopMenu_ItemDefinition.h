#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DragonHouseDustPremiumShopEntryR0.h"
#include "board/BuildMenu_ItemDefinition.h"
#include "board/data/CategoryID.h"
#include "core/CurrencyID.h"
#include "core/UberDictionary.h"

namespace ashvale {

class ExcelTextDataObject;
class Logger;
class MatchObjectDefinition;

// Columns of "_Data_Catalog_Shop", by their header names.
enum class _Data_Catalog_Shop : std::int32_t {
  Save_ID = 0,
  Prefab = 1,
  Stars_to_Unlock = 2,
  Cost = 3,
  Cost_Cap = 4,
  Cost_Increment = 5,
  Cost_Increment_Category = 6,
  Perma_Increment = 7,
  Perma_Increment_Tag = 8,
  Currency = 9,
  Show_in__Chest_Button = 10,
  Show_in__Egg_Button = 11,
  Tag = 12,
  Required_Discovery = 13,
  Icon_Scale_Factor = 14,
  Purchase_Limit = 15,
  Order = 16,
  OrderV2 = 17,
};

// A shop item as the offer service sends it (JSON member names in the comments).
struct ShopMenu_ItemDefinition_Vireq {
  std::optional<std::string> SaveID;                    // "save_id"
  std::optional<std::string> PrefabName;                // "prefab"
  CurrencyID CurrencyType = CurrencyID::Premium;        // "currency", a member name
  std::int32_t BaseCost = 0;                            // "cost_base"
  std::int32_t CostCap = 0;                             // "cost_cap"
  std::int32_t PermaCostIncrement = 0;                  // "perm_inc"
  std::optional<std::string> PermaIncrementTag;         // "perm_tag"
  std::int32_t CategoryCostIncrement = 0;               // "cat_inc"
  CategoryID CostIncrementCategory = CategoryID::NONE;  // "cat_id", a member name or number
  std::int32_t Limit = 0;                               // "limit"
  std::int32_t StarsToUnlock = 0;                       // "req_stars"
  std::optional<std::string> RequireDiscoveryOf;        // "req_item"
  float IconScaleFactor = 1.0f;                         // "icon_scale"
  std::optional<std::vector<std::string>> Tags;         // "tags"
  std::int32_t Order = 0;                               // "order"
  std::int32_t OrderV2 = 0;                             // "order_v2"

  // A record from its JSON object; none (with the reason) for a value that is not one or a member
  // of the wrong type.
  static std::optional<ShopMenu_ItemDefinition_Vireq> FromJson(const nlohmann::json& value, std::string* problem);
};

// One item of the soft-currency shops: an object for the board with its price in one currency, how
// that price grows with the board and with earlier purchases, its unlock, purchase limit and the tags
// of the shop lists it is in. Read at start-up from "_Data_Catalog_Shop" (and later from the offer
// service) into the catalogue by tag, which holds it for the life of the process.
class ShopMenu_ItemDefinition {
 public:
  static constexpr std::string_view k_DataResourceFileName = "_Data_Catalog_Shop";
  static constexpr std::string_view k_noTagsError = "Tried to add item to shop catalog without any Tags: ";

  using TagList = std::vector<std::shared_ptr<ShopMenu_ItemDefinition>>;
  using Catalog = UberDictionary<std::string, TagList>;

  std::string SaveID;
  std::string Prefab;  // the template name
  CurrencyID CurrencyType{};
  std::int32_t BaseCost = 0;
  std::int32_t StarsToUnlock = 0;
  std::int32_t CostCap = -1;
  std::int32_t CategoryCostIncrement = 0;
  std::int32_t PermaCostIncrement = 0;
  CategoryID CostIncrementCategory = CategoryID::NONE;
  std::optional<std::string> PermaIncrementTag;
  std::shared_ptr<const MatchObjectDefinition> ObjectDef;
  std::shared_ptr<const MatchObjectDefinition> RequireDiscoveryOf;
  float IconScaleFactor = 1.0f;
  std::int32_t Limit = -1;
  std::optional<std::vector<std::string>> Tags;
  bool ShowInShopMenu_Eggs = false;
  bool ShowInShopMenu_Chest = false;
  std::int32_t order = 0;
  std::int32_t orderV2 = -1;

  const std::string& PrefabName() const { return Prefab; }

  // The price now: the base, the category increment per weighted object of its category on the
  // board (levels: ShopCostRules::CategoryLevels; none: no registry entry), the permanent increase of
  // its tag, then the cap when the cap is at least the base.
  std::int32_t GetCurrentCost(const std::optional<std::vector<std::int32_t>>& categoryLevels,
                              std::int32_t permanentIncrease) const;
  // The same with the board of the installed hooks and the permanent increases recorded.
  std::int32_t GetCurrentCost() const;

  // With the stars earned (the installed hooks) and the activated unlocks (ShopSaveManager).
  UnlockProgress StarProgress() const;
  // With the dragon house's active mood points in place of the stars.
  UnlockProgress MoodPointProgress() const;
  bool Unlocked() const;
  bool ReadyToUnlock() const { return ReadyToUnlock(StarProgress()); }
  bool Locked() const { return Locked(StarProgress()); }
  std::int32_t UnlockIn() const { return UnlockIn(StarProgress()); }
  bool DragonHouseReadyToUnlock() const { return ReadyToUnlock(MoodPointProgress()); }
  bool DragonHouseLocked() const { return Locked(MoodPointProgress()); }
  std::int32_t DragonHouseUnlockIn() const { return UnlockIn(MoodPointProgress()); }
  bool ReadyToUnlock(const UnlockProgress& progress) const {
    return StarsToUnlock > 0 && progress.earned >= StarsToUnlock && !progress.activated;
  }
  bool Locked(const UnlockProgress& progress) const { return progress.earned < StarsToUnlock && !progress.activated; }
  std::int32_t UnlockIn(const UnlockProgress& progress) const;

  bool HasCategoryCostIncrement() const { return CategoryCostIncrement > 0; }
  bool HasPermaCostIncrement() const { return PermaCostIncrement > 0; }
  bool HasLimit() const { return Limit > 0; }
  bool IsSeasonalOffer() const;
  // No discovery required, or the required object is discovered (or just discovered and unlockable).
  bool CanShowInShop() const;

  // --- The catalogue by tag.
  static Catalog& MenuItemDefinitionsPerTag();

  struct LoadResult {
    bool sheetFound = false;
    std::int32_t rows = 0;     // rows with a template
    std::int32_t refused = 0;  // offer records refused for a negative cost or cap
  };
  // Reads the sheet from the named assets; a missing sheet is logged as an error and adds nothing.
  static LoadResult Init_LoadDefinitions();
  static LoadResult Init_LoadDefinitions(const ExcelTextDataObject& sheet);
  // Appends the definition to the list of each of its tags that has no item of its save id. Without
  // a tag list it logs the error and adds nothing.
  static void TryAddToCatalog(const std::shared_ptr<ShopMenu_ItemDefinition>& definition);
  // The offer service's items: each record with a save id and a template joins the catalogue; a
  // record with a negative base cost or cap is refused and reported. Then the tabbed shop rebuilds.
  static LoadResult LoadDefinitionsFromVireq(const std::vector<std::optional<ShopMenu_ItemDefinition_Vireq>>& records);
  // Sets the base cost of every item of that save id in the tag's list; a negative cost is refused
  // and reported. False when nothing changed.
  static bool TryChangeItemCost(const std::string& tag, const std::string& saveId, std::int32_t newCost);

  // A catalogue item built from an offer record (not added), and one for the dragon house's shop.
  static std::shared_ptr<ShopMenu_ItemDefinition> FromVireq(const ShopMenu_ItemDefinition_Vireq& record);
  static std::shared_ptr<ShopMenu_ItemDefinition> FromDragonHouseEntry(const DragonHouseDustPremiumShopEntryR0& entry);

  // The number of distinct items (by save id) over all tag lists.
  static std::int32_t DistinctItemCount();

  static Logger& _log();
};

}  // namespace ashvale
