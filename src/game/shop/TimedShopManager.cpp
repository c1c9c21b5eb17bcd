/*
 * Turns rows of the timed shop sheet, and deals handed in by the dragon house, into shared offer
 * definitions filed by tier and tag, then picks or restores the offer of a slot. Both loading
 * paths go through Register, which rejects bad definitions before touching the maps. Later calls
 * look up one tier and tag list, filter or search it, and write the resulting object, template
 * name or sale limit into the registered definition itself. Every holder of that definition
 * therefore sees the latest pick or restore. Loot tables and object definitions have to be filled
 * before the rows are read, because the ids are resolved at that point.
 */
#include "game/shop/TimedShopManager.h"

#include <algorithm>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/BuildMenu_ItemDefinition.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelCellData.h"
#include "core/ExcelRowData.h"
#include "core/ExcelRowReader.h"
#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "economy/LootTable.h"
#include "game/shop/ShopSaveManager.h"
#include "net/Logger.h"
#include "save/records/SaveData_Shop.h"

namespace ashvale {
namespace {

using C = _Data_TimedShop;

// An empty or unknown name gives null, so callers must be ready for a definition without an
// object.
std::shared_ptr<const MatchObjectDefinition> DefinitionNamed(const std::string& name) {
  if (name.empty() || !MatchObjectDefinition::Definitions.ContainsKey(name)) return nullptr;
  return MatchObjectDefinition::Definitions[name];
}

// The match is exact, and any other text, blank included, falls into tier One.
TimedShopPriceTier TierOf(const std::string& text) {
  if (text == "1") return TimedShopPriceTier::One;
  if (text == "2") return TimedShopPriceTier::Two;
  if (text == "3") return TimedShopPriceTier::Three;
  if (text == "Mystery") return TimedShopPriceTier::Mystery;
  return TimedShopPriceTier::One;
}

// A definition that requires no object passes as discovered.
bool Undiscovered(const TimedShopMenu_ItemDefinition& definition) {
  return definition.RequireDiscoveryOf &&
         definition.RequireDiscoveryOf->DiscoveryState() == DiscoveryItemStateID::Undiscovered;
}

}  // namespace

std::string TimedShopPriceTierName(TimedShopPriceTier tier) {
  switch (tier) {
    case TimedShopPriceTier::One:
      return "One";
    case TimedShopPriceTier::Two:
      return "Two";
    case TimedShopPriceTier::Three:
      return "Three";
    case TimedShopPriceTier::Mystery:
      return "Mystery";
  }
  // Reached only by a number cast to the enum outside its named values; the log then shows the
  // number.
  return std::to_string(static_cast<std::int32_t>(tier));
}

// --- The definition

SaveData_TimedShopEntry* TimedShopMenu_ItemDefinition::GetSaveData() const {
  return ShopSaveManager::GetSaveDataForTimedShopDefinition(TimedShopId);
}

// The price rises with each purchase recorded in the save: base 50, increment 10 and 3 purchases
// give 50 + 3 * 10 = 80. Without a save entry it is the base cost.
std::int32_t TimedShopMenu_ItemDefinition::GetCurrentCost() const {
  const SaveData_TimedShopEntry* entry = GetSaveData();
  if (!entry) return BaseCost;
  // Widened to 64 bits before multiplying, so a large count cannot overflow before the clamp below
  // brings the result back into range.
  const std::int64_t cost =
      static_cast<std::int64_t>(BaseCost) + static_cast<std::int64_t>(entry->m_timesPurchased) * CostIncrement;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(cost, INT32_MIN, INT32_MAX));
}

// --- The manager


Logger& TimedShopManager::_log() {
  static Logger& logger = Logger::Factory::Create("TimedShopManager");
  return logger;
}

// The pointer leads into the context in use at the time of the call; a value outside the four
// tiers gives null.
TimedShopManager::TagMap* TimedShopManager::MapOf(PriceTier tier) {
  switch (tier) {
    case PriceTier::One:
      return &Current().Slot1MenuItemDefinitions;
    case PriceTier::Two:
      return &Current().Slot2MenuItemDefinitions;
    case PriceTier::Three:
      return &Current().Slot3MenuItemDefinitions;
    case PriceTier::Mystery:
      return &Current().SlotMysteryMenuItemDefinitions;
  }
  return nullptr;
}

void TimedShopManager::Clear() {
  Current().Slot1MenuItemDefinitions.Clear();
  Current().Slot2MenuItemDefinitions.Clear();
  Current().Slot3MenuItemDefinitions.Clear();
  Current().SlotMysteryMenuItemDefinitions.Clear();
  Current().m_loaded = false;
}

std::shared_ptr<TimedShopMenu_ItemDefinition> TimedShopManager::FromRow(const ExcelRowData& row) {
  const ExcelRowReader<C> r(row);
  auto definition = std::make_shared<Definition>();
  definition->TimedShopId = r.Text(C::Timed_Shop_ID);
  definition->LootOrPrefabId = r.Text(C::Loot_or_Prefab_ID);
  // Loot tables are tried first, so an id that names both a table and an object counts as loot. A
  // loot offer keeps a null ObjectDef until a pick draws one.
  if (!definition->LootOrPrefabId.empty() && LootTable::LootTables.contains(definition->LootOrPrefabId)) {
    definition->LootId = definition->LootOrPrefabId;
  } else {
    definition->PrefabId = definition->LootOrPrefabId;
    definition->ObjectDef = DefinitionNamed(definition->PrefabId);
  }
  definition->Slot = TierOf(r.Text(C::Price_Tier));
  definition->Weight = r.Int(C::Weight);
  definition->BaseCost = r.Int(C::Base_Cost);
  definition->CurrencyType = CurrencyIDFromName(r.Text(C::Currency));
  definition->CostIncrement = r.Int(C::Cost_Increment);
  definition->SaleLimitRange = r.RangeInt(C::Sale_Limit_Range);
  if (r.Has(C::Tag)) definition->Tags = r.List(C::Tag).value_or(std::vector<std::string>{});
  // The gate is stored as an object, so a name that resolves to none leaves the offer ungated.
  if (r.Set(C::Required_Discovery)) definition->RequireDiscoveryOf = DefinitionNamed(r.Text(C::Required_Discovery));
  return definition;
}

// Both checks come before any map write, so a rejected definition leaves no trace in the lists.
bool TimedShopManager::Register(const std::shared_ptr<Definition>& definition,
                                std::vector<std::string>& registeredIds) {
  if (std::find(registeredIds.begin(), registeredIds.end(), definition->TimedShopId) != registeredIds.end()) {
    _log().Error(std::string(k_duplicateIdError) + definition->TimedShopId);
    return false;
  }
  if (definition->Tags.empty()) {
    _log().Error(std::string(k_noTagsError));
    return false;
  }
  // Used without a null check: Slot must be one of the four tiers, which TierOf guarantees for
  // sheet rows.
  TagMap* map = MapOf(definition->Slot);
  for (const std::string& tag : definition->Tags) {
    DefinitionList* list = map->Find(tag);
    if (!list) {
      map->Set(tag, DefinitionList{});
      // Looked up again to get the list stored in the map, since the push below has to reach that
      // one.
      list = map->Find(tag);
    }
    // Each tag's list shares the same definition object, not a copy.
    list->push_back(definition);
  }
  // Recorded only on success, so an id first seen on an untagged row can still be registered by a
  // later row.
  registeredIds.push_back(definition->TimedShopId);
  return true;
}

TimedShopManager::LoadResult TimedShopManager::Init_LoadDefinitions() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet) {
    _log().Error("The data sheet " + std::string(k_DataResourceFileName) +
                 " is missing; the timed shop offers nothing");
    return {};
  }
  return Init_LoadDefinitions(*sheet);
}

TimedShopManager::LoadResult TimedShopManager::Init_LoadDefinitions(const ExcelTextDataObject& sheet) {
  LoadResult result;
  result.sheetFound = true;
  Current().m_loaded = true;
  // Ids are compared within this load only and the maps are not emptied here, so a repeated load
  // adds the offers again unless Clear ran first.
  std::vector<std::string> registeredIds;
  for (const ExcelRowData& row : sheet.Rows) {
    // Rows with a blank id are passed over and count as neither registered nor skipped.
    if (!row.HasValue(static_cast<std::int32_t>(C::Timed_Shop_ID))) continue;
    if (Register(FromRow(row), registeredIds))
      ++result.registered;
    else
      ++result.skipped;
  }
  return result;
}

TimedShopManager::LoadResult TimedShopManager::Init_DH_LoadDefinitions(
    bool dragonHouseLoaded, const std::vector<std::shared_ptr<Definition>>& deals) {
  LoadResult result;
  // Returns before the removal below, so deals registered earlier stay in place.
  if (!dragonHouseLoaded) {
    _log().Error(std::string(k_dragonHomesNotLoaded));
    return result;
  }
  result.sheetFound = true;
  // The tag is removed from all four tiers, because a new set of deals need not fill the same
  // tiers as the last.
  for (TagMap* map : {&Current().Slot1MenuItemDefinitions, &Current().Slot2MenuItemDefinitions, &Current().Slot3MenuItemDefinitions,
                      &Current().SlotMysteryMenuItemDefinitions})
    map->Remove(std::string(DragonHouseShopTag));
  std::vector<std::string> registeredIds;
  for (const auto& deal : deals) {
    if (deal && Register(deal, registeredIds))
      ++result.registered;
    else
      ++result.skipped;
  }
  return result;
}

// The result points into the manager's map, so don't keep it across Clear or a reload of the
// deals.
const TimedShopManager::DefinitionList* TimedShopManager::GetItemDefinitions(PriceTier tier, const std::string& tag) {
  TagMap* map = MapOf(tier);
  const DefinitionList* list = map ? map->Find(tag) : nullptr;
  if (!list)
    _log().Error("Failed to get TimedShop definitions for priceTier=" + TimedShopPriceTierName(tier) + ", tag=" + tag);
  return list;
}

std::shared_ptr<TimedShopMenu_ItemDefinition> TimedShopManager::FindItemDefinition(PriceTier tier,
                                                                                   const std::string& tag,
                                                                                   const std::string& timedShopId) {
  const DefinitionList* list = GetItemDefinitions(tier, tag);
  if (!list) return nullptr;
  for (const auto& definition : *list)
    if (definition && definition->TimedShopId == timedShopId) return definition;
  return nullptr;
}

// With weights 10, 20 and 70 the running totals are 10, 30 and 100: r = 9.5 takes the first, r =
// 10 the second, r = 30 the third. For r of 0 or more, a zero weight is never chosen. Candidates
// must hold no null entries.
std::shared_ptr<TimedShopMenu_ItemDefinition> TimedShopManager::ChooseByWeight(const DefinitionList& candidates,
                                                                               float r) {
  float total = 0.0f;
  for (const auto& candidate : candidates) {
    total += static_cast<float>(candidate->Weight);
    if (total > r) return candidate;
  }
  return nullptr;
}

namespace {

// Keeps the list's order and sets sum to the weight of the kept entries only, so the draw range
// matches what ChooseByWeight walks through.
TimedShopManager::DefinitionList Candidates(const TimedShopManager::DefinitionList& list, float& sum) {
  TimedShopManager::DefinitionList candidates;
  sum = 0.0f;
  for (const auto& definition : list) {
    if (!definition || Undiscovered(*definition)) continue;
    candidates.push_back(definition);
    sum += static_cast<float>(definition->Weight);
  }
  return candidates;
}

// The chosen offer's object: one of its loot table's names at random, or its own template's.
std::shared_ptr<TimedShopMenu_ItemDefinition> Fill(std::shared_ptr<TimedShopMenu_ItemDefinition> chosen) {
  if (!chosen) return nullptr;
  if (!chosen->LootId.empty()) {
    const auto table = LootTable::LootTables.find(chosen->LootId);
    std::vector<std::string> names;
    if (table != LootTable::LootTables.end() && table->second) names = table->second->GetAllLoots();
    // Each pick of a loot offer draws afresh, so the same offer can come back with another object.
    chosen->ObjectDef = names.empty() ? nullptr : DefinitionNamed(Globals::RandomElement(names));
    if (!chosen->ObjectDef)
      TimedShopManager::_log().Error("The timed shop offer " + chosen->TimedShopId + " drew no known object from " +
                                     chosen->LootId);
  }
  // Keeps the template name in step with the object; an offer without an object is still returned,
  // with an empty name.
  chosen->PrefabName = chosen->ObjectDef ? chosen->ObjectDef->PrefabName : std::string();
  return chosen;
}

}  // namespace

std::shared_ptr<TimedShopMenu_ItemDefinition> TimedShopManager::GetRandomlyChosenItem(PriceTier tier,
                                                                                      const std::string& tag) {
  const DefinitionList* list = GetItemDefinitions(tier, tag);
  if (!list) return nullptr;
  float sum = 0.0f;
  // Has to run before the draw, since it fills the sum that bounds r.
  const DefinitionList candidates = Candidates(*list, sum);
  return Fill(ChooseByWeight(candidates, Globals::Random(0.0f, sum)));
}

std::shared_ptr<TimedShopMenu_ItemDefinition> TimedShopManager::GetRandomlyChosenItem(PriceTier tier,
                                                                                      const std::string& tag, float r) {
  const DefinitionList* list = GetItemDefinitions(tier, tag);
  if (!list) return nullptr;
  float sum = 0.0f;
  return Fill(ChooseByWeight(Candidates(*list, sum), r));
}

std::shared_ptr<TimedShopMenu_ItemDefinition> TimedShopManager::LoadItemFromSave(PriceTier tier, const std::string& tag,
                                                                                 const SaveData_TimedShopEntry* entry) {
  if (!entry) return nullptr;
  auto definition = FindItemDefinition(tier, tag, entry->m_timedShopId.value_or(std::string()));
  if (!definition) return nullptr;
  // The saved object replaces whatever the definition held, so a loot offer returns with the
  // object it was saved with and no new draw.
  definition->PrefabId = entry->m_prefabId.value_or(std::string());
  definition->ObjectDef = DefinitionNamed(definition->PrefabId);
  // Taken from the entry, not drawn again from SaleLimitRange, so the slot keeps its limit.
  definition->SaleLimit = entry->m_saleLimit;
  definition->PrefabName = definition->ObjectDef ? definition->ObjectDef->PrefabName : std::string();
  return definition;
}

}  // namespace ashvale
