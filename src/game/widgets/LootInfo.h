#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ContextSlot.h"
#include "core/RangeI.h"
#include "game/widgets/odds/LootInfoItem.h"

namespace ashvale {

class LootTable;
class MatchObjectDefinition;

// What a loot information button tells about: a victory-chest slot, a gacha tier of the live
// event's gacha, one of the two mystery items, or the object handed to it.
enum class LootInfoType : std::int32_t {
  VICTORY_CHEST_1 = 0,
  VICTORY_CHEST_2 = 1,
  VICTORY_CHEST_3 = 2,
  GACHA_SMALL = 3,
  GACHA_MEDIUM = 4,
  GACHA_LARGE = 5,
  GACHA_EXTRA_LARGE = 6,
  VAVU_MYSTERY_ITEM = 7,
  EGG_BANK_MYSTERY_ITEM = 8,
  GENERIC = 9,
};

// The odds of what a tapped object, a mystery item or a gacha tier gives, and their texts, as the
// loot information buttons show them.
class LootInfo {
 public:
  // A table name the shrine keeps from spawning sparks: its loot is left out. Unset: none is.
  using BlockedTable = std::function<bool(std::string_view tableName)>;
  // The older button leaves out a create-on-tap table with only a default drop and a blocked second
  // bonus table; the newer one leaves out neither.
  enum class Skips { SingletonAndBlocked, None };

  // The loot an object gives when tapped: its bonus list (each sure), then its create-on-tap table,
  // then its two bonus tables. Empty without a tap behaviour.
  static std::vector<LootInfoItem> GetObjectLootInfo(const MatchObjectDefinition& definition,
                                                     const BlockedTable& blocked = {},
                                                     Skips skips = Skips::SingletonAndBlocked);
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

  // A tier of the current live event's gacha as the odds tooltip reads it.
  struct GachaTier {
    std::string TemplateName;  // the tier's object
    std::int32_t Cost = 0;     // gems
    std::int32_t MinRewards = 0;
    std::int32_t MaxRewards = 0;
    std::optional<std::vector<GachaEntry>> Items;
    std::int32_t MinRewardPoints = 0;
    std::int32_t MaxRewardPoints = 0;
  };
  // The tier key of a gacha type ("small", "medium", "large", "extra_large"); empty for the others.
  static std::string_view GachaTierKey(LootInfoType type);
  static bool IsGacha(LootInfoType type) {
    return type >= LootInfoType::GACHA_SMALL && type <= LootInfoType::GACHA_EXTRA_LARGE;
  }
  // The odds of a tier: its explicit items by 1 - (1 - w)^A, else the loot of its object without
  // the items that earn live-event points when activated; highest first by whole points.
  static std::vector<LootInfoItem> GetGachaLootInfo(const GachaTier& tier, Skips skips);
  // The count of rewards a tier gives: "{0}-{1}" of its explicit items' bounds, else the sums of
  // the minima and maxima of its object's creation and two bonus loot count ranges.
  static std::string GachaItemCountText(const GachaTier& tier);

  // Where the loot information comes from in the running game; each unset source gives nothing.
  // The sources read are the ones of the game context in use, else the process ones (which the
  // game's root adopts).
  struct Sources {
    // The template in a victory-chest slot (1 to 3), "Empty" for an empty slot.
    std::function<std::string(int slot)> victoryChestSlot;
    // The mystery-slot items of the timed shop of the camp, and the egg bank's mystery egg list.
    std::function<std::vector<MysteryItem>()> vavuMysteryItems;
    std::function<std::vector<MysteryItem>()> eggBankMysteryItems;
    // The tier of that key in the current live event's gacha.
    std::function<std::optional<GachaTier>(std::string_view tierKey)> gachaTier;
    // The object earns live-event points when activated.
    std::function<bool(const MatchObjectDefinition&)> earnsEventPoints;
    BlockedTable blockedTable;
  };
  static void InstallSources(Sources sources) { ContextSlot<Sources>::Current() = std::move(sources); }
  static const Sources& InstalledSources() { return ContextSlot<Sources>::Current(); }
};

}  // namespace ashvale
