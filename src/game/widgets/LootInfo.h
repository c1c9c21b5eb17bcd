#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/RangeI.h"
#include "game/widgets/LootInfoItem.h"

namespace ashvale {

class LootTable;
class MatchObjectDefinition;

// The odds of what a tapped object, a mystery item or a gacha tier gives, and their texts, as the
// loot information buttons show them.
class LootInfo {
 public:
  // A table name the shrine keeps from spawning sparks: its loot is left out. Unset: none is.
  using BlockedTable = std::function<bool(std::string_view tableName)>;

  // The loot an object gives when tapped: its bonus list (each sure), then its create-on-tap table
  // (skipped when it has only a default drop), then its two bonus tables (the second left out while
  // blocked). Empty without a tap behaviour.
  static std::vector<LootInfoItem> GetObjectLootInfo(const MatchObjectDefinition& definition,
                                                     const BlockedTable& blocked = {});
  // The entries of a table in roll order, each with the share of rolls that reach and take it,
  // times the base; a sub-table entry adds its own entries with its share as their base.
  static void AddLootTable(const LootTable& table, std::vector<LootInfoItem>& result, float baseProbability);
  static void AddLootTable(std::string_view tableName, std::vector<LootInfoItem>& result, float baseProbability);

  // Highest chance first, one line each: "12.5% Name (Lv 3)".
  static std::string FormatLootInfo(std::vector<LootInfoItem> items);

  // One possible item of a mystery slot: its weight among the others and how many it gives.
  struct MysteryItem {
    std::shared_ptr<const MatchObjectDefinition> Object;
    std::int32_t Weight = 0;
    RangeI Quantity;
  };
  // The mystery item's text: the shared heading line, then "{0:0.0}% {1} {2} ({3}x)" per item.
  static std::string MysteryItemLootInfo(const std::vector<MysteryItem>& items);

  // One reward of a gacha tier and its weight.
  struct GachaEntry {
    std::shared_ptr<const MatchObjectDefinition> Reward;
    std::int32_t Weight = 0;
  };
  // The chance each reward comes at least once in the tier's average number of draws,
  // 1 - (1 - w)^A, sorted highest first.
  static std::vector<LootInfoItem> GetGachaLootInfo(const std::vector<GachaEntry>& entries, std::int32_t minRewards,
                                                    std::int32_t maxRewards);
  // Highest first by whole percentage points; odds within the same point keep their order. The key
  // is one integer per item, so the order is a strict weak ordering.
  static void SortGachaOdds(std::vector<LootInfoItem>& items);
  static int GachaSortKey(float probability);

  // The guaranteed points of a tier: "40+" for the small and medium tiers, "40-60" for the others.
  static std::string GachaPointsText(std::string_view tierKey, std::int32_t minPoints, std::int32_t maxPoints);
};

}  // namespace ashvale
