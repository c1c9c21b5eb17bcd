#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ashvale {

// One item of a weighted loot table: a reward (template or currency item) or, tagged "tableRef", a
// link to another table.
class LootItem {
 public:
  std::string ItemName;
  std::int32_t Quantity = 0;
  std::int32_t Weight = 0;
  std::string MetaTags;
  // How often the item may be won in one request: -1 never, 0 without limit, n at most n times.
  std::int32_t MaxNumEarned = 0;
};

// What one roll won and the table it was finally won from.
class LootItemRollResult {
 public:
  std::shared_ptr<LootItem> WonLootItem = std::make_shared<LootItem>();
  std::string WonLootTable = "Sample";

  LootItemRollResult() = default;
  explicit LootItemRollResult(std::string table) : WonLootTable(std::move(table)) {}
};

struct WeightedLootTableConstants {
  static constexpr std::string_view ResourceName = "WeightedLootTables";
  static constexpr std::string_view DefaultLootTable = "Sample";
  static constexpr std::string_view TagForLinkedTable = "tableRef";
  static constexpr int MaxNestedTablesAllowed = 5;
  // The type annotations ("$type") the tables' JSON carries: the map of table names to item lists, an
  // item list (an object with "$values") and an item.
  static constexpr std::string_view TypeNameOfTables = "Ashvale.WeightedLootTables";
  static constexpr std::string_view TypeNameOfItemList = "Ashvale.LootItemList";
  static constexpr std::string_view TypeNameOfItem = "Ashvale.LootItem";
};

// What the award rules and statistics ask of the features above the economy; until installed every
// feature reads as locked, no template is a house item, there is no current level and no statistics
// are sent.
struct WeightedLootServices {
  std::function<bool()> dragonHouseUnlocked;
  std::function<bool()> treasureTowerUnlocked;
  std::function<bool()> dragonMissionsUnlocked;
  // The name is a known object definition with the category HouseItems.
  std::function<bool(std::string_view name)> isHouseItem;
  // The id of the level being played; empty outside a level.
  std::function<std::string()> currentLevelId;
  // The "loot_table_usage" analytics event: type, level, won-items list, roll parameters.
  std::function<void(std::string_view type, std::string_view level, std::string_view itemIdList,
                     std::string_view rollParameters)>
      sendLootItemWonEvent;
};

// The weighted loot tables: integer-weighted items rolled in proportion to their weights (an item of
// weight 0 or less is never picked), links followed down to five levels, per-request limits and a
// caller's veto. A linked table with nothing left to give is passed over for the rest of the request
// and its calling table rolled again, still under the veto; the caller's limit map is only read.
class WeightedLootTableManager {
 public:
  using ItemList = std::vector<std::shared_ptr<LootItem>>;
  using Tables = std::map<std::string, ItemList, std::less<>>;
  using CustomCanAwardLootFunction = std::function<bool(const LootItem& item, const ItemList& wonSoFar)>;

  // An error of the tables' text (not JSON, or an annotation of an unexpected type).
  struct ImportResult {
    bool ok = true;
    std::string message;
  };

  WeightedLootTableManager() = default;

  // The instance the game uses.
  static WeightedLootTableManager& Instance();

  // Loads the tables from the asset's text; none leaves the manager not ready.
  [[nodiscard]] ImportResult Init(std::optional<std::string_view> tablesJson);
  bool IsWeightedLootTablesReady() const { return _weightedLootTablesReady; }

  // The items won in roll order: the manager's own list, valid until the next request. The limit map
  // (item name -> limit, overriding the item's own) is read, never written.
  const ItemList& GetLoot(std::string_view tableId, int numberOfRolls, std::string_view featureRequestingLoot,
                          bool fireStats, const std::unordered_map<std::string, int>* overrideMaxItem,
                          const CustomCanAwardLootFunction& customCanAward);
  // The table's list, or an empty one (logged) for a missing name.
  ItemList GetLootTables(std::string_view tableName) const;

  WeightedLootServices Services;

  // Developer commands: a request without statistics, limits or veto, logging "Won Items: " and one
  // line per won item; the logged text is answered.
  struct DebugCommands {
    // Five rolls of "Sample".
    static std::string RollLootSample(WeightedLootTableManager& manager);
    static std::string RollLootForTable(WeightedLootTableManager& manager, std::string_view table,
                                        int numberOfRolls);
  };

 private:
  ImportResult ImportLootTableConfig(std::string_view text);
  // The limits of one request: the caller's map (read only) and the linked tables found exhausted.
  struct Limits {
    const std::unordered_map<std::string, int>* overrideMaxItem = nullptr;
    std::unordered_set<std::string> exhaustedTables;
  };
  LootItemRollResult RollForItem(const Tables& tables, std::string_view table, int depth, Limits& limits,
                                 std::optional<std::string_view> callingTable,
                                 const CustomCanAwardLootFunction* customCanAward);
  bool CheckIfMaxWon(const LootItem& item, const Limits& limits) const;
  // A pick point uniform over [0, totalWeight), totalWeight > 0.
  static std::int64_t PickPoint(std::int64_t totalWeight);
  bool CanAwardLoot(const LootItem& item, const CustomCanAwardLootFunction* customCanAward) const;
  bool CanAwardItem_Currency(const LootItem& item) const;
  bool CanAwardItem_DragonHomes(const LootItem& item) const;
  void RecordStats(std::string_view feature, const std::vector<LootItemRollResult>& results) const;

  // Shared so that a request rolls over the tables it started with even when a veto re-imports them.
  std::shared_ptr<const Tables> _allLootTables;
  ItemList _wonItems;
  bool _weightedLootTablesReady = false;
};

}  // namespace ashvale
