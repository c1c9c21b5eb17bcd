#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/LootTable.h"

namespace ashvale {

// A test override of the loot tables carried by the remote settings: rules that replace a table's
// default and entries, or overwrite single entries by index. It acts on the live tables once, right
// after they are built.
class LootTableTest {
 public:
  // Longer override texts are refused unread (the text comes from remote configuration).
  static constexpr std::size_t k_maxOverrideTextBytes = 256 * 1024;

  struct ItemChancePair {
    std::string Id;
    float Chance = 0.0f;
  };
  struct ReplaceRule {
    std::string Name;
    std::string DefaultItem;
    std::optional<std::vector<ItemChancePair>> OtherItems;
  };
  struct OverwriteRule {
    std::string Name;
    std::string DefaultItem;
    // Entry index -> new entry, in the text's order.
    std::vector<std::pair<std::int64_t, ItemChancePair>> OtherItems;
  };
  struct Data {
    std::vector<ReplaceRule> Replaces;
    std::vector<OverwriteRule> Overwrites;
  };

  std::optional<Data> TestData;

  // None leaves TestData empty; a text that is not the override's JSON is reported and leaves it empty.
  explicit LootTableTest(std::optional<std::string_view> json);

  // The registry to use: the given one when there is no test data, else a new map of the same tables
  // with the rules applied in order. The first failing rule is reported and ends the application
  // (changes made before it stay), answering the given registry.
  LootTable::Registry Apply(const LootTable::Registry& registry) const;
};

}  // namespace ashvale
