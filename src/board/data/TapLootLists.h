#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ashvale {

// A fixed list of (template name, count) pairs from the loot-list sheet.
using TapLootList = std::vector<std::pair<std::string, std::int32_t>>;

// What the tap descriptions read of the economy's loot lists and loot tables.
class TapLootLists {
 public:
  // The loot list of that name as (template, count) pairs; none when there is no such list.
  static std::optional<TapLootList> Find(std::string_view name);
  // Every template a roll of the table can give, each once, in table order (sub-tables followed
  // up to the roll depth, event overrides applied); the name itself when it is no table.
  static std::vector<std::string> LootTablePrefabNames(std::string_view lootTableName);
};

}  // namespace ashvale
