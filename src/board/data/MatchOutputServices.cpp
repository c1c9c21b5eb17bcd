/*
 * Rolls one drop from the economy's loot table of the given name; a null table counts as no drop.
 */
#include "board/data/MatchOutputServices.h"

#include <memory>

#include "economy/LootTable.h"

namespace ashvale {

std::optional<std::string> MatchOutputServices::DefaultDropFromLootTable(std::string_view lootTableName) {
  const std::shared_ptr<LootTable> table = LootTable::GetLoot_CreateIfNecessary(lootTableName);
  return table ? table->DropPrefab() : std::nullopt;
}

}  // namespace ashvale
