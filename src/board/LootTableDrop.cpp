/*
 * Turns rolls of loot tables into board objects and tells apart the reasons why a drop gives
 * nothing. Both TryDrop_CheckFreeCells forms reduce their roll to a template name and pass it to
 * TryCreate_CheckFreeCells, which asks CheckRoomFor before it creates. Drop skips those checks,
 * and TryDropWithinRadius does its own and also places the object. The functions share no state;
 * the site, table or originator comes in with the call.
 */
#include "board/LootTableDrop.h"

#include <memory>
#include <optional>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardSearchTypes.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/ObjectPlacement.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/MatchOutputServices.h"
#include "board/data/TapLootLists.h"
#include "economy/LootTable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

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
  // Reached only by a number that matches no enumerator, such as a cast from 42; the text is then
  // the same as for the real UnknownError.
  return "UnknownError";
}

LootTableDrop::Outcome LootTableDrop::TryDrop_CheckFreeCells(const BoardSite& site, std::string_view lootTable,
                                                             const ItemSource& source) {
  // An empty roll is LootUndefined there.
  return TryCreate_CheckFreeCells(
      site, site.Context().Services().DropPrefabFromLootTable(lootTable).value_or(std::string()), source);
}

// The first test that fails names the result: empty name, then missing definition, then full
// board. A site without a board cannot be too full, so there a defined name is enough for Success.
LootTableDrop::Outcome LootTableDrop::CheckRoomFor(const BoardSite& site, std::string_view prefabName) {
  Outcome outcome;
  // Copied first, so that refusals carry the name too. The copy also matters because the TryDrop
  // forms pass a temporary string that is gone once their return expression ends.
  outcome.prefabName = std::string(prefabName);
  if (prefabName.empty()) {
    outcome.result = DropLootResult::LootUndefined;
    return outcome;
  }
  const DrawnObject::DefinitionPtr_t definition = DrawnObject::GetDefinition(site, prefabName);
  const Board* board = site.GetBoard();
  if (!definition) {
    outcome.result = DropLootResult::LootDefinitionNotFound;
  } else if (board && board->BoardTooFullFor(*definition)) {
    outcome.result = DropLootResult::BoardTooFull;
  } else {
    outcome.result = DropLootResult::Success;
  }
  return outcome;
}

LootTableDrop::Outcome LootTableDrop::TryCreate_CheckFreeCells(const BoardSite& site, std::string_view prefabName,
                                                               const ItemSource& source) {
  // The check's outcome is carried on, so a refusal leaves with the name filled in and dropped
  // still null.
  Outcome outcome = CheckRoomFor(site, prefabName);
  if (outcome.result != DropLootResult::Success) return outcome;
  outcome.dropped = DrawnObject::Create(site, prefabName, source);
  outcome.result = outcome.dropped != nullptr ? DropLootResult::Success : DropLootResult::FailedToCreateLoot;
  return outcome;
}

// Takes no site and goes straight to the default roll, so a site's own DropPrefabFromLootTable
// hook plays no part here, unlike in the by-name TryDrop_CheckFreeCells.
std::optional<std::string> LootTableDrop::RollLootTable(std::string_view lootTableName) {
  return MatchOutputServices::DefaultDropFromLootTable(lootTableName);
}

std::vector<std::string> LootTableDrop::LootTablePrefabNames(std::string_view lootTableName) {
  return TapLootLists::LootTablePrefabNames(lootTableName);
}

DrawnObject* LootTableDrop::Drop(const BoardSite& site, LootTable& table, const ItemSource& source) {
  const std::optional<std::string> name = table.DropPrefab();
  if (!name || name->empty()) return nullptr;
  return DrawnObject::Create(site, *name, source);
}

LootTableDrop::Outcome LootTableDrop::TryDrop_CheckFreeCells(const BoardSite& site, LootTable& table,
                                                             const ItemSource& source) {
  // A roll of none becomes an empty name, which CheckRoomFor answers with LootUndefined.
  return TryCreate_CheckFreeCells(site, table.DropPrefab().value_or(std::string()), source);
}

DrawnObject* LootTableDrop::TryDropWithinRadius(LootTable& table, DrawnObject& originator, std::int32_t cellRadius,
                                                UseSwoop useSwoop, const ItemSource& source) {
  // The table is rolled before anything else is checked, so a null result for a missing board or a
  // lack of room still comes after a roll.
  const std::optional<std::string> name = table.DropPrefab();
  if (!name || name->empty()) return nullptr;
  Board* onBoard = originator.GetBoard();
  if (!onBoard) return nullptr;
  Board& board = *onBoard;
  const DrawnObject::DefinitionPtr_t definition = DrawnObject::GetDefinition(board, *name);
  if (!definition) return nullptr;
  const platform::Vector3 rootPosition = originator.Root().transform().position();
  const platform::Vector2 originatorPoint{rootPosition.x, rootPosition.y};

  // Objects that need a cell get their target before they are created, so a failed search leaves
  // no object to clean up.
  if (definition->RequiresCellPlacement) {
    if (board.BoardTooFullFor(*definition)) return nullptr;
    const MatchObjectDefinition* originatorDefinition = originator.Definition();
    // The search keeps to the surroundings of the originator's whole footprint; an originator
    // without a definition counts as 1 x 1.
    const std::int32_t innerWidth = originatorDefinition != nullptr ? originatorDefinition->WidthInTiles : 1;
    const std::int32_t innerHeight = originatorDefinition != nullptr ? originatorDefinition->HeightInTiles : 1;
    // A radius of 0 or -1 allows overlap with the originator's cells, while a radius of 2 does
    // not.
    const std::optional<MetaCell> target = board.GetEmptyMetaCellNear(
        innerWidth, innerHeight, cellRadius < 1 ? AllowCenterOverlap::Yes : AllowCenterOverlap::No, cellRadius,
        definition->WidthInTiles, definition->HeightInTiles, CellProximitySearchTypeID::PreferCloser, originatorPoint,
        CellAdjacencySearchTypeID::AllowAll, AllowDead::No, AllowSticky::Yes);
    if (!target) return nullptr;
    if (useSwoop == UseSwoop::Yes) {
      return DrawnObject::CreateInMetaCell_SwoopFrom(board, *definition, *target, MatchObjectDefinition::IsLevelLoad::No,
                                                    originator.Position2D(), source);
    }
    return DrawnObject::CreateInMetaCell(board, *definition, *target, MatchObjectDefinition::IsLevelLoad::No, source,
                                        MatchObjectDefinition::FromFreshMapData::No);
  }

  // From here on the object needs no cell, and cellRadius has no effect.
  DrawnObject* object = DrawnObject::Create(board, *name, source);
  if (object == nullptr) return nullptr;
  if (useSwoop == UseSwoop::Yes) {
    // The object is put on the originator first, so that the swoop starts from there.
    object->SetRootPosition(originator.X(), originator.Y());
    ObjectPlacement::SwoopDropToFreeMetaCell(*object);
  } else {
    object->SetRootPosition(board.GetEmptyWorldPointNear(originator.Position2D(), -1,
                                                         CellProximitySearchTypeID::PreferCloser, AllowDead::No));
  }
  return object;
}

}  // namespace ashvale
