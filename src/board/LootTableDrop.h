#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ashvale {

class DrawnObject;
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

// One roll of a loot table, made into a board object only when the board has room for it. The roll
// itself is the game's (BoardServices::DropPrefabFromLootTable).
class LootTableDrop {
 public:
  struct Outcome {
    DropLootResult result = DropLootResult::UnknownError;
    // The created object, not yet placed (none unless Success), and the rolled template name.
    DrawnObject* dropped = nullptr;
    std::string prefabName;
  };

  // An empty roll gives LootUndefined, a name without definition LootDefinitionNotFound, a board too
  // full for the definition BoardTooFull, a template that cannot be made FailedToCreateLoot.
  static Outcome TryDrop_CheckFreeCells(std::string_view lootTable, const ItemSource& source);
  // The same for a template name already chosen.
  static Outcome TryCreate_CheckFreeCells(std::string_view prefabName, const ItemSource& source);
};

}  // namespace ashvale
