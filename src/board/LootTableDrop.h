#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ashvale {

class BoardSite;
class DrawnObject;
class LootTable;
struct ItemSource;

// The outcome of dropping one item of loot onto the board; the member names appear in error reports.
enum class DropLootResult : std::int32_t {
  Success = 0,
  UnknownError = 1,
  BoardTooFull = 2,
  LootUndefined = 3,
  LootDefinitionNotFound = 4,
  FailedToCreateLoot = 5,
  FailedToLoadFromSave = 6,
  InventoryFull = 7,
  InvalidItem = 8,
};

std::string_view ToString(DropLootResult result);

// Rolls of the economy's loot tables made into board objects at a site (a board, or a context off
// any board). The by-name forms roll through the site's hook (BoardServices::DropPrefabFromLootTable,
// whose default rolls the named table); "the board" below is the site's board, when it has one.
class LootTableDrop {
 public:
  // Enum instead of a bool: whether an object dropped near its originator glides in from it.
  enum class UseSwoop { No, Yes };

  struct Outcome {
    DropLootResult result = DropLootResult::UnknownError;
    // The created object, not yet placed (none unless Success), and the rolled template name.
    DrawnObject* dropped = nullptr;
    std::string prefabName;
  };

  // An empty roll gives LootUndefined, a name without definition LootDefinitionNotFound, a board too
  // full for the definition BoardTooFull, a template that cannot be made FailedToCreateLoot.
  static Outcome TryDrop_CheckFreeCells(const BoardSite& site, std::string_view lootTable, const ItemSource& source);
  // The same for a template name already chosen.
  static Outcome TryCreate_CheckFreeCells(const BoardSite& site, std::string_view prefabName, const ItemSource& source);
  // The checks of the above without creating anything: Success when the name has a definition and
  // the board has room for it (nothing is dropped).
  static Outcome CheckRoomFor(const BoardSite& site, std::string_view prefabName);

  // One roll of the table: the template name (through the event override), or none. The table of a
  // name is created on first use; a name that is no sheet table yields itself.
  static std::optional<std::string> RollLootTable(std::string_view lootTableName);
  // Every template name the table can give, sub-tables included (defaults first, each name once).
  static std::vector<std::string> LootTablePrefabNames(std::string_view lootTableName);

  // Rolls and creates the object, unplaced and without a free-cell check; none when the roll is empty
  // or the template cannot be made.
  static DrawnObject* Drop(const BoardSite& site, LootTable& table, const ItemSource& source);
  // Rolls once and creates the object only when the board has room for it (results as above).
  static Outcome TryDrop_CheckFreeCells(const BoardSite& site, LootTable& table, const ItemSource& source);
  // Rolls once and places the object in a free meta cell near the cells the originator covers, within
  // the cell radius (-1: no limit; below 1 the originator's own cells are allowed too), gliding in from
  // the originator with UseSwoop::Yes; an object that needs no cell is created beside the originator.
  // None when the roll is empty, the board is too full or no cell is found.
  static DrawnObject* TryDropWithinRadius(LootTable& table, DrawnObject& originator, std::int32_t cellRadius,
                                          UseSwoop useSwoop, const ItemSource& source);
};

}  // namespace ashvale
