/*
 * Looks up a loot table by name and gives its default prefab, or an empty string when name, table
 * or prefab is absent.
 */
#include "board/PlacementServices.h"

#include "economy/LootTable.h"

namespace ashvale {

std::string PlacementServices::DefaultLootPrefab(std::string_view lootTable) const {
  if (lootTable.empty()) return {};
  const std::shared_ptr<LootTable> table = LootTable::GetLoot_CreateIfNecessary(lootTable);
  return table ? table->GetDefaultLootPrefab().value_or(std::string()) : std::string();
}

}  // namespace ashvale
