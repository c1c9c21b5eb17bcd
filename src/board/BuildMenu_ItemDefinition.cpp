/*
 * Reads building rows from a sheet into a shared list of definitions, and works out what a
 * building costs and how far off its unlock is. Each accepted row becomes one definition, linked
 * by template name to a match object. A price is worked out on request from the board's
 * registries: CategoryLevels collects the levels of the objects there, Weight turns them into one
 * number, and GetCurrentCost adds that many increments to the base cost. The match object
 * definitions have to be loaded before the sheet, because the link is made while loading.
 */
#include "board/BuildMenu_ItemDefinition.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>

#include "assets/PrefabDB.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelCellData.h"
#include "core/ExcelRowData.h"
#include "core/ExcelRowReader.h"
#include "core/ExcelTextDataObject.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The size test comes first because std::equal reads as many characters from b as a has. tolower
// needs the cast, since a negative char is outside the values it accepts.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::shared_ptr<const MatchObjectDefinition> DefinitionNamed(const std::string& name) {
  if (name.empty() || !MatchObjectDefinition::Definitions.ContainsKey(name)) return nullptr;
  return MatchObjectDefinition::Definitions[name];
}

}  // namespace

CurrencyID CurrencyIDFromName(std::string_view text, NameCase nameCase) {
  // Counting starts at 1 so that the zero value, the answer for no match, is never found by name.
  // A currency numbered above the bound would not be found either.
  for (int value = 1; value <= static_cast<int>(CurrencyID::TreasureTower_Token); ++value) {
    const auto currency = static_cast<CurrencyID>(value);
    const std::string name = CurrencyIDName(currency);
    if (nameCase == NameCase::Exact ? name == text : EqualIgnoringCase(name, text)) return currency;
  }
  return CurrencyID{};
}

// --- Price rules

std::optional<std::vector<std::int32_t>> ShopCostRules::CategoryLevels(const BoardRegistries* registries,
                                                                       CategoryID category) {
  // No entry gives none, while an entry whose objects are all gone gives an empty list. Both lead
  // to the base cost, as an empty list weighs 0.
  if (!registries || !registries->categoryObjects.ContainsKey(category)) return std::nullopt;
  std::vector<std::int32_t> levels;
  for (const auto& handle : registries->categoryObjects[category]) {
    const DrawnObject* object = handle.Get();
    const MatchObjectDefinition* definition = object ? object->Definition() : nullptr;
    if (definition) levels.push_back(definition->ItemLevel);
  }
  return levels;
}

std::int64_t ShopCostRules::Weight(const std::vector<std::int32_t>& levels) {
  std::int64_t weight = 0;
  for (const std::int32_t level : levels) {
    if (level < 0) continue;
    // 3^(L-1) grows past int32 max from level 21 on; the sum stops there too.
    std::int64_t one = 1;
    // Levels 0 and 1 skip the loop and leave 1. Levels {1, 2, 3} weigh 1 + 3 + 9 = 13.
    for (std::int32_t i = 1; i < level && one < kInt32Max; ++i) one *= 3;
    weight = std::min(kInt32Max, weight + std::min(one, kInt32Max));
  }
  return weight;
}

std::int32_t ShopCostRules::HoldToPriceRange(std::int64_t cost) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(cost, 0, kInt32Max));
}

// --- Buildings

std::int32_t BuildMenu_ItemDefinition::GetCurrentCost(const std::optional<std::vector<std::int32_t>>& levels) const {
  std::int64_t cost = BaseCost;
  // Two int32 factors multiplied in 64 bits cannot overflow. With base 100, increment 10 and
  // levels {1, 2, 3} the price is 100 + 10 * 13 = 230.
  if (CostIncrement > 0 && levels) cost += static_cast<std::int64_t>(CostIncrement) * ShopCostRules::Weight(*levels);
  return ShopCostRules::HoldToPriceRange(cost);
}

std::int32_t BuildMenu_ItemDefinition::GetCurrentCost(const BoardRegistries* registries) const {
  return GetCurrentCost(ShopCostRules::CategoryLevels(registries, CostIncrementCategory));
}

std::int32_t BuildMenu_ItemDefinition::UnlockIn(const UnlockProgress& progress) const {
  // With 10 stars needed, 4 earned leaves 6, and 12 earned gives 0, not -2.
  return static_cast<std::int32_t>(
      std::max<std::int64_t>(0, static_cast<std::int64_t>(StarsToUnlock) - progress.earned));
}

std::vector<std::shared_ptr<BuildMenu_ItemDefinition>>& BuildMenu_ItemDefinition::MenuItemDefinitions() {
  static std::vector<std::shared_ptr<BuildMenu_ItemDefinition>> definitions;
  return definitions;
}

BuildMenu_ItemDefinition::LoadResult BuildMenu_ItemDefinition::Init_LoadDefinitions() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet) {
    platform::EngineLog::LogError("BuildMenu_ItemDefinition: the data sheet " + std::string(k_DataResourceFileName) +
                                  " is missing; the build menu offers no building");
    return {};
  }
  return Init_LoadDefinitions(*sheet);
}

BuildMenu_ItemDefinition::LoadResult BuildMenu_ItemDefinition::Init_LoadDefinitions(const ExcelTextDataObject& sheet) {
  using C = _Data_Catalog_Build;
  LoadResult result;
  result.sheetFound = true;
  std::set<std::string> seen;
  auto& list = MenuItemDefinitions();
  for (const ExcelRowData& row : sheet.Rows) {
    const ExcelRowReader<C> r(row);
    // Skipped before its save id is recorded, so a row without a template neither counts as a
    // duplicate nor blocks a later row with the same id.
    if (!r.Set(C::Prefab)) continue;
    auto item = std::make_shared<BuildMenu_ItemDefinition>();
    item->SaveID = r.Text(C::Save_ID);
    item->PrefabName = r.Text(C::Prefab);
    item->StarsToUnlock = r.Int(C::Stars_to_Unlock);
    item->BaseCost = r.Int(C::Cost);
    item->CostIncrement = r.Int(C::Cost_Increment);
    if (item->CostIncrement > 0 && r.Set(C::Cost_Increment_Category))
      item->CostIncrementCategory = r.Cell(C::Cost_Increment_Category)->Enum<CategoryID>();
    item->CurrencyType = CurrencyIDFromName(r.Text(C::Currency));
    item->BuildTime_Hours = r.Int(C::Build_Hrs);
    item->BuildTime_Mins = r.Int(C::Build_Mins);
    item->BuildTime_Seconds = r.Int(C::Build_Secs);
    item->BuildSitePrefabName = r.Text(C::Build_Site_Prefab);
    item->ShowInHomeMenu = r.Bool(C::Show_in_Home_Menu);
    item->ShowInLevelMenu = r.Bool(C::Show_in_Level_Menu);
    item->SpeedUpCost = r.Int(C::Speed_Up_Cost);
    item->order = r.Int(C::Order);
    // An unknown template name leaves this null and the row is still listed, so users of ObjectDef
    // have to test it.
    item->ObjectDef = DefinitionNamed(item->PrefabName);
    if (!seen.insert(item->SaveID).second) {
      ++result.duplicates;
      platform::EngineLog::LogWarning("BuildMenu_ItemDefinition: " + std::string(k_DataResourceFileName) + " lists " +
                                      item->SaveID + " again (" + item->PrefabName + "); the later row is dropped");
      continue;
    }
    list.push_back(std::move(item));
    ++result.added;
  }
  return result;
}

}  // namespace ashvale
