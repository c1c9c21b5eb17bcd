/*
 * Looks up loot lists and loot tables by name and flattens them into plain template names.
 * LootTablePrefabNames walks a table and its sub-tables depth first, passing one set and one
 * vector down, so a name met in several tables stays at its first place.
 */
#include "board/data/TapLootLists.h"

#include <memory>
#include <unordered_set>

#include "economy/LootListDefinition.h"
#include "economy/LootTable.h"

namespace ashvale {

std::optional<TapLootList> TapLootLists::Find(std::string_view name) {
  const std::shared_ptr<LootListDefinition> list = LootListDefinition::Find(name);
  // An unknown name gives nullopt, while a known list without items gives an empty list.
  if (!list) return std::nullopt;
  TapLootList items;
  for (const auto& item : list->Items) items.emplace_back(item.ItemID, item.Count);
  return items;
}

namespace {

void CollectPrefabNames(LootTable& table, int depth, std::unordered_set<std::string>& seen,
                        std::vector<std::string>& names) {
  // The root is depth 0; the limit also ends the walk when tables refer to each other in a circle.
  if (depth > LootTable::k_maxRollDepth) return;
  std::vector<std::shared_ptr<LootItemChancePair>> pairs;
  if (table.m_defaultDrop) pairs.push_back(table.m_defaultDrop);
  if (table.m_lootTable) pairs.insert(pairs.end(), table.m_lootTable->begin(), table.m_lootTable->end());
  for (const auto& pair : pairs) {
    if (!pair) continue;
    // A sub-table entry adds no name of its own, even when its table is not found.
    if (pair->_subLootTableRef) {
      if (const std::shared_ptr<LootTable> sub = pair->m_subLootTable())
        CollectPrefabNames(*sub, depth + 1, seen, names);
      continue;
    }
    // The template with the running event's override, as a roll of this entry gives it.
    const std::optional<std::string> name = pair->GetDefaultPrefab();
    if (name && seen.insert(*name).second) names.push_back(*name);
  }
}

}  // namespace

std::vector<std::string> TapLootLists::LootTablePrefabNames(std::string_view lootTableName) {
  std::vector<std::string> names;
  const std::shared_ptr<LootTable> table = LootTable::GetLoot_CreateIfNecessary(lootTableName);
  if (!table) return names;
  std::unordered_set<std::string> seen;
  CollectPrefabNames(*table, 0, seen, names);
  return names;
}

}  // namespace ashvale
