/*
 * Builds the shop catalogue, prices its items and tells whether they are unlocked or may be shown.
 * Items come from the data sheet or from offer records, and both loaders pass them to
 * TryAddToCatalog, which files the same shared object under each of its tags. The first item with
 * a given save id under a tag stays, and neither loader clears the catalogue, so load order
 * decides which source wins. Prices are worked out on request from the item's fields, the board
 * and the permanent increases, and are not cached.
 */
#include "game/shop/ShopMenu_ItemDefinition.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/ExcelCellData.h"
#include "core/ExcelRowData.h"
#include "core/ExcelRowReader.h"
#include "core/ExcelTextDataObject.h"
#include "core/JsonInteger.h"
#include "game/shop/PermaCostIncManager.h"
#include "game/shop/ShopHooks.h"
#include "game/shop/ShopSaveManager.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

using C = _Data_Catalog_Shop;

// An empty or unknown name gives null instead of failing, so an item can exist without an object
// definition. The key is tested before the table is indexed.
std::shared_ptr<const MatchObjectDefinition> DefinitionNamed(const std::string& name) {
  if (name.empty() || !MatchObjectDefinition::Definitions.ContainsKey(name)) return nullptr;
  return MatchObjectDefinition::Definitions[name];
}

void ReportRefused(const std::string& where, const std::string& saveId, const std::string& why) {
  ErrorReporting::RecordException("ShopCatalogRecordRefused",
                                  where + ": the shop item " + saveId + " is refused (" + why + ")");
}

// --- JSON members of an offer record

template <class T>
bool ReadMember(const nlohmann::json& value, const char* name, T& out, std::string* problem) {
  // An absent or null member counts as read and leaves the default in place; false means that a
  // value is there but does not fit.
  const auto it = value.find(name);
  if (it == value.end() || it->is_null()) return true;
  // Integers take their own path because the JSON library's get would silently cut 1.9 to 1 or
  // wrap a number too large for T. Bool is excluded by hand since it counts as an integral type.
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    if (const std::optional<T> number = JsonIntegerOf<T>(*it)) {
      out = *number;
      return true;
    }
    if (problem) *problem = std::string("\"") + name + "\" " + JsonIntegerFault<T>(*it);
    return false;
  }
  try {
    out = it->get<T>();
    return true;
  } catch (const nlohmann::json::exception&) {
    if (problem) *problem = std::string("\"") + name + "\" has the wrong type";
    return false;
  }
}

template <class E>
bool ReadEnumMember(const nlohmann::json& value, const char* name, E& out, std::string* problem) {
  const auto it = value.find(name);
  if (it == value.end() || it->is_null()) return true;
  const std::optional<std::int64_t> number = JsonIntegerOf<std::int64_t>(*it);
  // Names and whole numbers are both turned into cell text, so that offer records go through the
  // same enum parsing as sheet cells; the number 3 is read as the text "3". The number is only
  // dereferenced when the value is not a string, and then this condition has shown that it is set.
  if (it->is_string() || number) {
    const ExcelCellData cell(it->is_string() ? it->get<std::string>() : std::to_string(*number));
    if constexpr (std::is_same_v<E, CurrencyID>) {
      const CurrencyID parsed = CurrencyIDFromName(cell.Data);
      // A name that gives a non-zero currency is used as it is. Otherwise the text is tried as a
      // number: if "3" matches no name, the result is the currency with value 3, while a text that
      // reads as 0 keeps the parsed result.
      out = parsed != CurrencyID{} || cell.Int32() == 0 ? parsed : static_cast<CurrencyID>(cell.Int32());
    } else {
      out = cell.Enum<E>();
    }
    return true;
  }
  if (problem) *problem = std::string("\"") + name + "\" is neither a name nor a number";
  return false;
}

}  // namespace

Logger& ShopMenu_ItemDefinition::_log() {
  static Logger& logger = Logger::Factory::Create<ShopMenu_ItemDefinition>();
  return logger;
}

// --- Offer records

std::optional<ShopMenu_ItemDefinition_Vireq> ShopMenu_ItemDefinition_Vireq::FromJson(const nlohmann::json& value,
                                                                                     std::string* problem) {
  if (!value.is_object()) {
    if (problem) *problem = "the record is not a JSON object";
    return std::nullopt;
  }
  ShopMenu_ItemDefinition_Vireq r;
  // The chain stops at the first member that does not fit, so the problem text names that member,
  // and the whole record is then refused instead of being half filled.
  const bool ok =
      ReadMember(value, "save_id", r.SaveID, problem) && ReadMember(value, "prefab", r.PrefabName, problem) &&
      ReadEnumMember(value, "currency", r.CurrencyType, problem) &&
      ReadMember(value, "cost_base", r.BaseCost, problem) && ReadMember(value, "cost_cap", r.CostCap, problem) &&
      ReadMember(value, "perm_inc", r.PermaCostIncrement, problem) &&
      ReadMember(value, "perm_tag", r.PermaIncrementTag, problem) &&
      ReadMember(value, "cat_inc", r.CategoryCostIncrement, problem) &&
      ReadEnumMember(value, "cat_id", r.CostIncrementCategory, problem) &&
      ReadMember(value, "limit", r.Limit, problem) && ReadMember(value, "req_stars", r.StarsToUnlock, problem) &&
      ReadMember(value, "req_item", r.RequireDiscoveryOf, problem) &&
      ReadMember(value, "icon_scale", r.IconScaleFactor, problem) && ReadMember(value, "tags", r.Tags, problem) &&
      ReadMember(value, "order", r.Order, problem) && ReadMember(value, "order_v2", r.OrderV2, problem);
  if (!ok) return std::nullopt;
  return r;
}

// Brings an offer record to the conventions of a sheet item, where -1 stands for no cap, no limit
// and no second order. It neither checks the costs nor adds the item to the catalogue;
// LoadDefinitionsFromVireq does both.
std::shared_ptr<ShopMenu_ItemDefinition> ShopMenu_ItemDefinition::FromVireq(const ShopMenu_ItemDefinition_Vireq& r) {
  auto item = std::make_shared<ShopMenu_ItemDefinition>();
  item->SaveID = r.SaveID.value_or(std::string());
  item->Prefab = r.PrefabName.value_or(std::string());
  item->ObjectDef = DefinitionNamed(item->Prefab);
  item->CurrencyType = r.CurrencyType;
  item->BaseCost = r.BaseCost;
  item->CategoryCostIncrement = r.CategoryCostIncrement;
  item->PermaCostIncrement = r.PermaCostIncrement;
  item->StarsToUnlock = r.StarsToUnlock;
  item->order = r.Order;
  // A category or a permanent tag is only kept with a positive increment, since without one it
  // would not change the price.
  if (r.CategoryCostIncrement > 0 && r.CostIncrementCategory != CategoryID::NONE)
    item->CostIncrementCategory = r.CostIncrementCategory;
  if (r.PermaCostIncrement > 0 && r.PermaIncrementTag && !r.PermaIncrementTag->empty())
    item->PermaIncrementTag = r.PermaIncrementTag;
  item->CostCap = r.CostCap > 0 ? r.CostCap : -1;
  if (r.RequireDiscoveryOf) item->RequireDiscoveryOf = DefinitionNamed(*r.RequireDiscoveryOf);
  item->IconScaleFactor = r.IconScaleFactor > 0.0f ? r.IconScaleFactor : 1.0f;
  item->Limit = r.Limit > 0 ? r.Limit : -1;
  // Zero is a real position here, unlike in the cap and the limit above, where it means none.
  item->orderV2 = r.OrderV2 >= 0 ? r.OrderV2 : -1;
  item->Tags = r.Tags.value_or(std::vector<std::string>{});
  return item;
}

// Makes an item with the entry's single tag and leaves the caller to list it. The currency name is
// matched without regard to case, and fields the entry does not carry, such as the cap and the
// increments, keep their defaults.
std::shared_ptr<ShopMenu_ItemDefinition> ShopMenu_ItemDefinition::FromDragonHouseEntry(
    const DragonHouseDustPremiumShopEntryR0& entry) {
  auto item = std::make_shared<ShopMenu_ItemDefinition>();
  item->order = entry.Order;
  item->BaseCost = entry.Cost;
  item->CurrencyType = CurrencyIDFromName(entry.Currency, NameCase::Ignored);
  item->Prefab = entry.Prefab;
  item->Tags = std::vector<std::string>{entry.Tag};
  item->SaveID = entry.SaveId;
  item->ObjectDef = DefinitionNamed(entry.Prefab);
  return item;
}

// --- Price and unlock

std::int32_t ShopMenu_ItemDefinition::GetCurrentCost(const std::optional<std::vector<std::int32_t>>& categoryLevels,
                                                     std::int32_t permanentIncrease) const {
  // Summed in 64 bits so that large increments cannot overflow before the price is held to its
  // range. With base 100, category increment 10, weight 3 and a permanent increase of 5, the cost
  // is 100 + 30 + 5 = 135, and a cap of 120 lowers it to 120.
  std::int64_t cost = BaseCost;
  if (CategoryCostIncrement > 0 && categoryLevels)
    cost += static_cast<std::int64_t>(CategoryCostIncrement) * ShopCostRules::Weight(*categoryLevels);
  if (PermaCostIncrement > 0) cost += permanentIncrease;
  // A cap below the base cost is ignored, which also makes -1 mean no cap for a base cost of 0 or
  // more. With base 100, a cap of 90 leaves 135 as it is.
  if (CostCap >= BaseCost && cost > CostCap) cost = CostCap;
  return ShopCostRules::HoldToPriceRange(cost);
}

std::int32_t ShopMenu_ItemDefinition::GetCurrentCost() const {
  const ShopHooks& hooks = ShopHooks::InUse();
  const BoardRegistries* registries = hooks.registries ? hooks.registries() : nullptr;
  // PermaCostIncrement only switches this part on; the amount is the value kept under the tag, so
  // items that share a tag rise together.
  const std::int32_t permanent =
      PermaCostIncrement > 0 && PermaIncrementTag ? PermaCostIncManager::GetIncrementValue(*PermaIncrementTag) : 0;
  return GetCurrentCost(ShopCostRules::CategoryLevels(registries, CostIncrementCategory), permanent);
}

UnlockProgress ShopMenu_ItemDefinition::StarProgress() const {
  const ShopHooks& hooks = ShopHooks::InUse();
  return {hooks.totalStarsEarned ? hooks.totalStarsEarned() : 0, ShopSaveManager::DidPlayerActivateUnlock(SaveID)};
}

UnlockProgress ShopMenu_ItemDefinition::MoodPointProgress() const {
  const ShopHooks& hooks = ShopHooks::InUse();
  return {hooks.activeMoodPoints ? hooks.activeMoodPoints() : 0, ShopSaveManager::DidPlayerActivateUnlock(SaveID)};
}

// Having enough stars is not enough: an item that needs 5 stays locked with 7 earned until the
// player has activated its unlock. Items that need less than 1 star are open from the start.
bool ShopMenu_ItemDefinition::Unlocked() const {
  return StarsToUnlock < 1 || ShopSaveManager::DidPlayerActivateUnlock(SaveID);
}

// Gives the stars or points still missing, never below 0: 10 needed with 4 earned gives 6, and
// with 12 earned gives 0. The 64-bit subtraction avoids overflow at the ends of the range.
std::int32_t ShopMenu_ItemDefinition::UnlockIn(const UnlockProgress& progress) const {
  return static_cast<std::int32_t>(
      std::max<std::int64_t>(0, static_cast<std::int64_t>(StarsToUnlock) - progress.earned));
}

bool ShopMenu_ItemDefinition::IsSeasonalOffer() const {
  const ShopHooks& hooks = ShopHooks::InUse();
  // Only the save id is passed, so a match on one of the item's tags is not asked for here.
  return hooks.isSeasonalOffer && hooks.isSeasonalOffer({SaveID});
}

bool ShopMenu_ItemDefinition::CanShowInShop() const {
  // A required name that DefinitionNamed did not find also ends up as null, so such an item is
  // shown without any discovery.
  if (!RequireDiscoveryOf) return true;
  const DiscoveryItemStateID state = RequireDiscoveryOf->DiscoveryState();
  return state == DiscoveryItemStateID::JustDiscoveredAndUnlockable || state == DiscoveryItemStateID::Discovered;
}

// --- The catalogue

ShopMenu_ItemDefinition::Catalog& ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag() {
  // Made on first use, so callers need not care about the order in which static objects are
  // initialised.
  static Catalog catalog("MenuItemDefinitionsPerTag", "ShopMenu_ItemDefinition");
  return catalog;
}

void ShopMenu_ItemDefinition::TryAddToCatalog(const std::shared_ptr<ShopMenu_ItemDefinition>& definition) {
  if (!definition) return;
  // Absent tags are an error, but an empty list passes quietly and the item is then listed
  // nowhere.
  if (!definition->Tags) {
    _log().Error(std::string(k_noTagsError) + definition->PrefabName());
    return;
  }
  Catalog& catalog = MenuItemDefinitionsPerTag();
  for (const std::string& tag : *definition->Tags) {
    // The tag's list is changed in a local and takes effect through Set, which also creates the
    // entry of a new tag.
    TagList list;
    catalog.TryGetValue(tag, list);
    // The test is made for each tag on its own. If an item is listed under x and another with the
    // same save id arrives for x and y, the newcomer is added under y only, and the two tags then
    // hold different objects.
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [&](const auto& other) { return other && other->SaveID == definition->SaveID; });
    if (!listed) list.push_back(definition);
    catalog.Set(tag, std::move(list));
  }
}

ShopMenu_ItemDefinition::LoadResult ShopMenu_ItemDefinition::Init_LoadDefinitions() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet) {
    _log().Error("The data sheet " + std::string(k_DataResourceFileName) + " is missing; the shops offer no item");
    return {};
  }
  return Init_LoadDefinitions(*sheet);
}

ShopMenu_ItemDefinition::LoadResult ShopMenu_ItemDefinition::Init_LoadDefinitions(const ExcelTextDataObject& sheet) {
  LoadResult result;
  result.sheetFound = true;
  for (const ExcelRowData& row : sheet.Rows) {
    const ExcelRowReader<C> r(row);
    // A row without a prefab is skipped and does not count; a row that TryAddToCatalog turns away
    // later still does.
    if (!r.Set(C::Prefab)) continue;
    ++result.rows;
    auto item = std::make_shared<ShopMenu_ItemDefinition>();
    item->SaveID = r.Text(C::Save_ID);
    item->Prefab = r.Text(C::Prefab);
    item->ObjectDef = DefinitionNamed(item->Prefab);
    item->StarsToUnlock = r.Int(C::Stars_to_Unlock);
    item->BaseCost = r.Int(C::Cost);
    if (r.Set(C::Cost_Cap)) item->CostCap = r.Int(C::Cost_Cap);
    item->CategoryCostIncrement = r.Int(C::Cost_Increment);
    // Set is tested before Cell is dereferenced, and the category is only read with a positive
    // increment, as in FromVireq.
    if (item->CategoryCostIncrement > 0 && r.Set(C::Cost_Increment_Category))
      item->CostIncrementCategory = r.Cell(C::Cost_Increment_Category)->Enum<CategoryID>();
    item->PermaCostIncrement = r.Int(C::Perma_Increment);
    if (item->PermaCostIncrement > 0 && r.Set(C::Perma_Increment_Tag))
      item->PermaIncrementTag = r.Text(C::Perma_Increment_Tag);
    item->CurrencyType = CurrencyIDFromName(r.Text(C::Currency));
    item->ShowInShopMenu_Chest = r.Bool(C::Show_in__Chest_Button);
    item->ShowInShopMenu_Eggs = r.Bool(C::Show_in__Egg_Button);
    // A row without the column has an empty list; an empty cell has none (and is reported below).
    if (row.HasColumn(static_cast<std::int32_t>(C::Tag)))
      item->Tags = r.Cell(C::Tag)->StringArray();
    else
      item->Tags = std::vector<std::string>{};
    if (r.Set(C::Required_Discovery)) item->RequireDiscoveryOf = DefinitionNamed(r.Text(C::Required_Discovery));
    if (r.Set(C::Icon_Scale_Factor)) item->IconScaleFactor = r.Cell(C::Icon_Scale_Factor)->Float();
    if (r.Set(C::Purchase_Limit)) item->Limit = r.Int(C::Purchase_Limit);
    item->order = r.Int(C::Order);
    item->orderV2 = r.Set(C::OrderV2) ? r.Int(C::OrderV2) : -1;
    TryAddToCatalog(item);
  }
  return result;
}

ShopMenu_ItemDefinition::LoadResult ShopMenu_ItemDefinition::LoadDefinitionsFromVireq(
    const std::vector<std::optional<ShopMenu_ItemDefinition_Vireq>>& records) {
  LoadResult result;
  for (const auto& record : records) {
    // Records without a save id or prefab are passed over unreported and uncounted. Of five
    // records, one without an id and one with a negative cost, four count as rows and one as
    // refused.
    if (!record || !record->SaveID || record->SaveID->empty() || !record->PrefabName || record->PrefabName->empty())
      continue;
    ++result.rows;
    // A negative cap is refused here, before FromVireq could turn it into no cap. If both costs
    // are negative, the report names the base cost.
    if (record->BaseCost < 0 || record->CostCap < 0) {
      ++result.refused;
      ReportRefused("the offer service", *record->SaveID,
                    record->BaseCost < 0 ? "negative cost_base " + std::to_string(record->BaseCost)
                                         : "negative cost_cap " + std::to_string(record->CostCap));
      continue;
    }
    TryAddToCatalog(FromVireq(*record));
  }
  // Called once after the whole batch, so the tabbed shop rebuilds from the finished catalogue; it
  // runs even if no record was added.
  if (const auto& reload = ShopHooks::InUse().reloadTabbedShopItems) reload();
  return result;
}

bool ShopMenu_ItemDefinition::TryChangeItemCost(const std::string& tag, const std::string& saveId,
                                                std::int32_t newCost) {
  // Zero is accepted. A negative cost is reported, while an unknown tag or save id just returns
  // false.
  if (newCost < 0) {
    ReportRefused("TryChangeItemCost", saveId, "negative cost " + std::to_string(newCost) + " under the tag " + tag);
    return false;
  }
  TagList* list = MenuItemDefinitionsPerTag().Find(tag);
  if (!list) return false;
  bool changed = false;
  for (const auto& item : *list) {
    if (item && item->SaveID == saveId) {
      // The object is shared, so the new cost also shows under its other tags. The cap stays as it
      // was: raising the base from 100 to 150 over a cap of 120 makes GetCurrentCost ignore the
      // cap.
      item->BaseCost = newCost;
      changed = true;
    }
  }
  return changed;
}

std::int32_t ShopMenu_ItemDefinition::DistinctItemCount() {
  // Save ids are collected in a set, so an item under several tags counts once, as do separate
  // objects with the same id.
  std::set<std::string> ids;
  for (const auto& [tag, list] : MenuItemDefinitionsPerTag())
    for (const auto& item : list)
      if (item) ids.insert(item->SaveID);
  return static_cast<std::int32_t>(ids.size());
}

SaveData_ShopLimitedItem* ShopSaveManager::TryGetItemPurchaseLimit(const ShopMenu_ItemDefinition* item) {
  // A limit below 1, such as the -1 that FromVireq sets, means unlimited, so there is no record to
  // return and callers must expect null.
  if (!item || item->Limit < 1) return nullptr;
  return ItemPurchaseLimit(item->SaveID, item->ObjectDef ? item->ObjectDef->PrefabName : std::string());
}

}  // namespace ashvale
