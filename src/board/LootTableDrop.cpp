#include "board/LootTableDrop.h"

#include <optional>

#include "board/Board.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/ItemSource.h"
#include "board/MatchObjectDefinition.h"

namespace ashvale {

std::string_view ToString(DropLootResult result) {
  switch (result) {
    case DropLootResult::Success:
      return "Success";
    case DropLootResult::UnknownError:
      return "UnknownError";
    case DropLootResult::BoardTooFull:
      return "BoardTooFull";
    case DropLootResult::LootUndefined:
      return "LootUndefined";
    case DropLootResult::LootDefinitionNotFound:
      return "LootDefinitionNotFound";
    case DropLootResult::FailedToCreateLoot:
      return "FailedToCreateLoot";
    case DropLootResult::FailedToLoadFromSave:
      return "FailedToLoadFromSave";
    case DropLootResult::InventoryFull:
      return "InventoryFull";
    case DropLootResult::InvalidItem:
      return "InvalidItem";
  }
  return "UnknownError";
}

LootTableDrop::Outcome LootTableDrop::TryDrop_CheckFreeCells(std::string_view lootTable, const ItemSource& source) {
  const std::optional<std::string> rolled = BoardServices::Current().DropPrefabFromLootTable(lootTable);
  if (!rolled || rolled->empty()) {
    Outcome outcome;
    outcome.result = DropLootResult::LootUndefined;
    return outcome;
  }
  return TryCreate_CheckFreeCells(*rolled, source);
}

LootTableDrop::Outcome LootTableDrop::TryCreate_CheckFreeCells(std::string_view prefabName, const ItemSource& source) {
  Outcome outcome;
  outcome.prefabName = std::string(prefabName);
  if (prefabName.empty()) {
    outcome.result = DropLootResult::LootUndefined;
    return outcome;
  }
  const DrawnObject::DefinitionPtr_t definition = DrawnObject::GetDefinition(prefabName);
  if (!definition) {
    outcome.result = DropLootResult::LootDefinitionNotFound;
    return outcome;
  }
  if (Board::Exists() && Board::Instance()->BoardTooFullFor(*definition)) {
    outcome.result = DropLootResult::BoardTooFull;
    return outcome;
  }
  outcome.dropped = DrawnObject::Create(prefabName, source);
  outcome.result = outcome.dropped != nullptr ? DropLootResult::Success : DropLootResult::FailedToCreateLoot;
  return outcome;
}

}  // namespace ashvale
