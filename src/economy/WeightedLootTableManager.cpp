/*
 * Reads weighted loot tables from annotated JSON and rolls items from them. A request rolls the
 * named table a number of times, and each roll filters the items, draws one by weight and follows
 * it if it links to another table. The items won so far are shared state: the per-item limits, the
 * caller's veto and the statistics all read them, and each new request clears them. Tables must be
 * imported first, or a request wins nothing.
 */
#include "economy/WeightedLootTableManager.h"

#include <nlohmann/json.hpp>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/JsonRecord.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Random.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using C = WeightedLootTableConstants;

class UnexpectedTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The "$type" of an object, when it has one.
std::optional<std::string> TypeOf(const Json& value) {
  if (!value.is_object() || !value.contains("$type")) return std::nullopt;
  if (!value["$type"].is_string()) throw UnexpectedTypeError("A \"$type\" annotation is not a text");
  return value["$type"].get<std::string>();
}

// A missing annotation passes; only one that is present and different is refused.
void Expect(const std::optional<std::string>& type, std::string_view expected) {
  if (type && *type != expected) throw UnexpectedTypeError("Unexpected type annotation \"" + *type + "\"");
}

template <class T>
T Member(const Json& item, const char* name) {
  // An absent or null member reads as 0 or an empty text. An item without "Weight" can thus never
  // be picked, and one without "MaxNumEarned" has no limit.
  if (!item.contains(name) || item[name].is_null()) return T{};
  if constexpr (std::is_integral_v<T>) {
    // A number outside the member's range is refused: casting it would be undefined.
    try {
      return json_detail::CheckedNumber<T>(item[name]);
    } catch (const JsonValueError& error) {
      throw JsonValueError("member \"" + std::string(name) + "\": " + error.what());
    }
  } else {
    return item[name].get<T>();
  }
}

std::shared_ptr<LootItem> ReadItem(const Json& value) {
  if (!value.is_object()) throw std::invalid_argument("A loot item is not an object");
  Expect(TypeOf(value), C::TypeNameOfItem);
  auto item = std::make_shared<LootItem>();
  item->ItemName = Member<std::string>(value, "ItemName");
  item->Quantity = Member<std::int32_t>(value, "Quantity");
  item->Weight = Member<std::int32_t>(value, "Weight");
  item->MetaTags = Member<std::string>(value, "MetaTags");
  item->MaxNumEarned = Member<std::int32_t>(value, "MaxNumEarned");
  return item;
}

// Takes either a plain array or an annotated object that holds the array under "$values". One bad
// item throws and so fails the whole import.
WeightedLootTableManager::ItemList ReadList(const Json& value) {
  const Json* values = &value;
  if (value.is_object()) {
    Expect(TypeOf(value), C::TypeNameOfItemList);
    if (!value.contains("$values")) throw std::invalid_argument("An item list has no \"$values\"");
    values = &value["$values"];
  }
  if (!values->is_array()) throw std::invalid_argument("An item list is not an array");
  WeightedLootTableManager::ItemList list;
  for (const Json& item : *values) list.push_back(ReadItem(item));
  return list;
}

bool ContainsTag(const LootItem& item) {
  return item.MetaTags.find(C::TagForLinkedTable) != std::string::npos;
}

}  // namespace

WeightedLootTableManager& WeightedLootTableManager::Instance() {
  static WeightedLootTableManager manager;
  return manager;
}

WeightedLootTableManager::ImportResult WeightedLootTableManager::Init(std::optional<std::string_view> tablesJson) {
  // No text still answers ok, so ok alone does not mean that tables are loaded;
  // IsWeightedLootTablesReady tells that.
  if (!tablesJson) return {};
  return ImportLootTableConfig(*tablesJson);
}

// JSON without the expected root annotation answers ok but imports nothing.
WeightedLootTableManager::ImportResult WeightedLootTableManager::ImportLootTableConfig(std::string_view text) {
  ImportResult result;
  try {
    const Json root = platform::ParseJson<Json>(text);
    // Only the annotated map of table names to item lists holds tables.
    if (!root.is_object() || TypeOf(root) != std::optional<std::string>(C::TypeNameOfTables)) return result;
    Tables tables;
    for (const auto& [name, value] : root.items()) {
      if (name == "$type") continue;
      tables.emplace(name, ReadList(value));
    }
    // The new tables replace the old ones only after every list was read, so a failed import
    // leaves the earlier tables and the ready flag as they were.
    _allLootTables = std::make_shared<const Tables>(std::move(tables));
    _weightedLootTablesReady = true;
  } catch (const std::exception& error) {
    result.ok = false;
    result.message = std::string("The weighted loot tables could not be read: ") + error.what();
    platform::EngineLog::LogError(result.message);
  }
  return result;
}

const WeightedLootTableManager::ItemList& WeightedLootTableManager::GetLoot(
    std::string_view tableId, int numberOfRolls, std::string_view featureRequestingLoot, bool fireStats,
    const std::unordered_map<std::string, int>* overrideMaxItem, const CustomCanAwardLootFunction& customCanAward) {
  // This empties the list that the previous request returned by reference; a caller that needs
  // those items longer must copy them.
  _wonItems.clear();
  if (!_allLootTables) return _wonItems;
  const std::shared_ptr<const Tables> tables = _allLootTables;
  Limits limits;
  limits.overrideMaxItem = overrideMaxItem;
  std::vector<LootItemRollResult> kept;
  for (int roll = 0; roll < numberOfRolls; ++roll) {
    LootItemRollResult result =
        RollForItem(*tables, tableId, 0, limits, std::nullopt, customCanAward ? &customCanAward : nullptr);
    // A roll that found nothing carries a default item with an empty name. It is dropped here, so
    // the list can be shorter than the number of rolls.
    if (result.WonLootItem && !result.WonLootItem->ItemName.empty()) {
      _wonItems.push_back(result.WonLootItem);
      kept.push_back(std::move(result));
    }
  }
  if (fireStats) RecordStats(featureRequestingLoot.empty() ? "N/A" : featureRequestingLoot, kept);
  return _wonItems;
}

// The list is a copy, but its items are shared with the loaded tables, so changing an item changes
// later rolls.
WeightedLootTableManager::ItemList WeightedLootTableManager::GetLootTables(std::string_view tableName) const {
  if (_allLootTables) {
    if (const auto found = _allLootTables->find(tableName); found != _allLootTables->end()) return found->second;
  }
  platform::EngineLog::LogError("Couldn't find loot table with name \"" + std::string(tableName) + "\"");
  return {};
}

std::int64_t WeightedLootTableManager::PickPoint(std::int64_t totalWeight) {
  constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
  if (totalWeight <= kIntMax) return platform::Random::Range(0, static_cast<int>(totalWeight));
  // Weights summing past the 32-bit range take a 64-bit draw, uniform over the whole range (a
  // remainder of a wide draw would favour the low points).
  return platform::Random::Range64(0, totalWeight);
}

LootItemRollResult WeightedLootTableManager::RollForItem(const Tables& tables, std::string_view table, int depth,
                                                         Limits& limits, std::optional<std::string_view> callingTable,
                                                         const CustomCanAwardLootFunction* customCanAward) {
  auto found = tables.find(table);
  if (found == tables.end()) {
    platform::EngineLog::LogError("Couldn't find the loot table with name \"" + std::string(table) +
                                  "\", using the default table (This is not good)");
    // The default table stands in for an unknown name; if it is missing too, the roll wins
    // nothing.
    found = tables.find(C::DefaultLootTable);
    if (found == tables.end()) return LootItemRollResult(std::string(table));
  }
  LootItemRollResult result{std::string(table)};
  // The first table has depth 0, so links can be followed from depths 0 to 4; at depth 5 the
  // tagged items are left out below.
  const bool atMaxDepth = depth >= C::MaxNestedTablesAllowed;

  // Items that cannot be picked (weight 0 or less) are not eligible: they neither win nor make the
  // table look non-empty.
  std::vector<std::shared_ptr<LootItem>> eligible;
  std::int64_t totalWeight = 0;
  for (const auto& item : found->second) {
    if (!item || item->Weight <= 0 || CheckIfMaxWon(*item, limits)) continue;
    if (atMaxDepth && ContainsTag(*item)) continue;
    // Links are tested like rewards, so the veto also sees items whose ItemName is a table's name.
    // It runs last, only for items that passed the other checks, and runs again on a reroll.
    if (!CanAwardLoot(*item, customCanAward)) continue;
    eligible.push_back(item);
    totalWeight += item->Weight;
  }
  if (eligible.empty()) {
    platform::EngineLog::Log(std::string(table) + " is empty, trying to go back to " +
                             std::string(callingTable.value_or("")) + " to reroll");
    // Passed over for the rest of this request; the caller's own limit map is left as it was.
    limits.exhaustedTables.insert(found->first);
    // When the default table stood in for an unknown name, the link still carries the unknown
    // name. Both must be marked, or the reroll could pick the same link again.
    if (table != found->first) limits.exhaustedTables.insert(std::string(table));
    if (!callingTable) return result;
    // The calling table again, without the exhausted link and still under the caller's veto.
    return RollForItem(tables, *callingTable, depth - 1, limits, std::nullopt, customCanAward);
  }

  // Uniform over [0, W): the item whose share of the running sum covers the point wins, so each
  // item wins in proportion to its weight.
  const std::int64_t pick = PickPoint(totalWeight);
  std::int64_t sum = 0;
  std::shared_ptr<LootItem> picked;
  for (const auto& item : eligible) {
    sum += item->Weight;
    if (sum > pick) {
      picked = item;
      break;
    }
  }
  if (picked == nullptr) {
    platform::EngineLog::LogError("Something happened and we're returning default loot (this is bad)");
    return result;
  }
  if (picked->MetaTags == C::TagForLinkedTable) {
    if (atMaxDepth) {
      platform::EngineLog::LogError(
          "We've hit the max depth on nested tables and will not go deeper, giving the user DEFAULT loot (this is "
          "probably bad)");
      return result;
    }
    // The table actually used is passed as the calling table, so a reroll returns to it even when
    // it stood in for an unknown name. That name is a view of the map's key, kept valid by the
    // request's hold on the tables.
    return RollForItem(tables, picked->ItemName, depth + 1, limits, found->first, customCanAward);
  }
  result.WonLootItem = picked;
  // Names the table that really gave the item, which differs from the requested one after a link
  // or the default fallback.
  result.WonLootTable = found->first;
  return result;
}

bool WeightedLootTableManager::CheckIfMaxWon(const LootItem& item, const Limits& limits) const {
  if (item.MetaTags == C::TagForLinkedTable && limits.exhaustedTables.contains(item.ItemName)) return true;
  int limit = item.MaxNumEarned;
  if (limits.overrideMaxItem != nullptr) {
    // An entry in the caller's map replaces the item's own limit in both directions: 0 lifts a
    // limit, and -1 bars an item that has none.
    if (const auto found = limits.overrideMaxItem->find(item.ItemName); found != limits.overrideMaxItem->end())
      limit = found->second;
  }
  if (limit == -1) return true;
  if (limit == 0) return false;
  // Wins are counted by name over the whole request, whichever table gave them. With a limit of 2,
  // the item is barred once two of that name are in the list.
  int won = 0;
  for (const auto& wonItem : _wonItems) {
    if (wonItem && wonItem->ItemName == item.ItemName) ++won;
  }
  return limit > 0 && won >= limit;
}

std::string WeightedLootTableManager::DebugCommands::RollLootSample(WeightedLootTableManager& manager) {
  return RollLootForTable(manager, C::DefaultLootTable, 5);
}

std::string WeightedLootTableManager::DebugCommands::RollLootForTable(WeightedLootTableManager& manager,
                                                                      std::string_view table, int numberOfRolls) {
  std::string text = "Won Items: \n";
  // This is a normal request on the given manager, so it also clears the list of the one before.
  for (const auto& item : manager.GetLoot(table, numberOfRolls, "DebugSampleCommand", false, nullptr, {})) {
    text += item->ItemName + " with quantity " + std::to_string(item->Quantity) + " \n";
  }
  platform::EngineLog::Log(text);
  return text;
}

// The veto can only take away: an item refused by the feature rules never reaches it.
bool WeightedLootTableManager::CanAwardLoot(const LootItem& item,
                                            const CustomCanAwardLootFunction* customCanAward) const {
  if (!CanAwardItem_Currency(item)) return false;
  if (!CanAwardItem_DragonHomes(item)) return false;
  if (customCanAward != nullptr && *customCanAward) return (*customCanAward)(item, _wonItems);
  return true;
}

bool WeightedLootTableManager::CanAwardItem_Currency(const LootItem& item) const {
  const std::string_view name = item.ItemName;
  // A check that is not installed reads as locked, so items with these prefixes are then withheld.
  const auto unlocked = [](const std::function<bool()>& check) { return check && check(); };
  if (name.starts_with("DragonHomes_Dust_")) return unlocked(Services.dragonHouseUnlocked);
  if (name.starts_with("TreasureTower_Token_Currency")) return unlocked(Services.treasureTowerUnlocked);
  if (name.starts_with("DragonMissions_Energy")) return unlocked(Services.dragonMissionsUnlocked);
  return true;
}

bool WeightedLootTableManager::CanAwardItem_DragonHomes(const LootItem& item) const {
  // Without a house-item check no item counts as one, and this rule lets everything through.
  if (!Services.isHouseItem || !Services.isHouseItem(item.ItemName)) return true;
  return Services.dragonHouseUnlocked && Services.dragonHouseUnlocked();
}

void WeightedLootTableManager::RecordStats(std::string_view feature,
                                           const std::vector<LootItemRollResult>& results) const {
  std::string itemIds;
  for (std::size_t i = 0; i < _wonItems.size(); ++i) {
    if (i > 0) itemIds += ",";
    itemIds += _wonItems[i]->ItemName;
  }
  std::string details = "[";
  for (const LootItemRollResult& result : results) {
    // The item can be read without a null check because GetLoot keeps only results that hold a
    // named item.
    const LootItem& item = *result.WonLootItem;
    // Each entry reads name:table_quantity_weight_limit, so an item Gem from Sample with quantity
    // 5, weight 10 and limit 0 gives "[Gem:Sample_5_10_0, ]". The limit is the item's own, not the
    // caller's override.
    details += item.ItemName + ":" + result.WonLootTable + "_" + std::to_string(item.Quantity) + "_" +
               std::to_string(item.Weight) + "_" + std::to_string(item.MaxNumEarned) + ", ";
  }
  details += "]";
  const std::string level = Services.currentLevelId ? Services.currentLevelId() : std::string();
  if (Services.sendLootItemWonEvent) Services.sendLootItemWonEvent(feature, level, itemIds, details);
}

}  // namespace ashvale
