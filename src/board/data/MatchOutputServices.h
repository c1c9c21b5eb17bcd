#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// What merge outputs use of the economy and the live events. Loot tables roll the economy's tables
// unless replaced; without the event services no event overrides anything.
struct MatchOutputServices {
  // One drop (a template name) of the named loot table, the table created on first use; none when the
  // roll drops nothing. By default the economy's roll of the table.
  std::function<std::optional<std::string>(std::string_view lootTableName)> dropFromLootTable =
      DefaultDropFromLootTable;
  // The current event's merge override for an input template, when it has one.
  std::function<std::optional<std::string>(std::string_view inputTemplateName)> mergeOverride;
  // The current event's loot override of a name, when it has one.
  std::function<std::optional<std::string>(std::string_view name)> lootOverride;

  static std::optional<std::string> DefaultDropFromLootTable(std::string_view lootTableName);
};

}  // namespace ashvale
