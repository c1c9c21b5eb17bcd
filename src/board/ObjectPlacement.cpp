#include "board/ObjectPlacement.h"

#include <exception>
#include <optional>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/Cell.h"
#include "board/ObjectAnim.h"
#include "board/PlacementServices.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "economy/LootTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

bool KeepsAtBirthPoint(const DrawnObject& object) {
  return object.Definition() && object.Definition()->KeepAtBirthPoint;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Free meta cells

bool ObjectPlacement::MoveDropToFreeMetaCell(DrawnObject& object, ObjectPlacementMoveTypeID moveType,
                                             AllowSticky allowStickyCells) {
  if (KeepsAtBirthPoint(object)) return false;
  const Board* board = object.GetBoard();
  if (!board) return false;
  const platform::Vector2 position = object.Position2D();
  if (!object.RequiresCellPlacement()) {
    const platform::Vector2 point =
        board->GetEmptyWorldPointNear(position, -1, CellProximitySearchTypeID::PreferCloser, AllowDead::No);
    if (moveType == ObjectPlacementMoveTypeID::Jump) {
      object.SetRootPosition(point);
    } else {
      object.SetOffGridSwoopTarget(point, UserDirected::No);
      object.SetMatchState(MatchStateID::SwoopingToOffGridLocation);
    }
    return true;
  }
  const std::optional<MetaCell> target =
      board->GetEmptyMetaCellNear(1, 1, AllowCenterOverlap::Yes, -1, object.WidthInTiles(), object.HeightInTiles(),
                                  CellProximitySearchTypeID::PreferCloser, position,
                                  CellAdjacencySearchTypeID::AllowAll, AllowDead::No, allowStickyCells);
  if (!target) return false;
  object.OccupyMetaCell(*target);
  if (moveType == ObjectPlacementMoveTypeID::Jump) {
    object.SetRootPosition(target->Center());
  } else {
    object.TrySwitchToSwooping();
  }
  return true;
}

bool ObjectPlacement::SwoopDropToFreeMetaCell(DrawnObject& object) {
  return MoveDropToFreeMetaCell(object, ObjectPlacementMoveTypeID::Swoop, AllowSticky::Yes);
}

bool ObjectPlacement::JumpDropToFreeMetaCell(DrawnObject& object) {
  return MoveDropToFreeMetaCell(object, ObjectPlacementMoveTypeID::Jump, AllowSticky::Yes);
}

void ObjectPlacement::SwoopDropToMetaCell(DrawnObject& object, const MetaCell& target, const platform::Vector2& start) {
  if (KeepsAtBirthPoint(object)) return;
  object.SetRootPosition(start);
  if (object.RequiresCellPlacement()) {
    object.OccupyMetaCell(target);
    object.TrySwitchToSwooping();
  } else {
    object.SetOffGridSwoopTarget(target.Center(), UserDirected::No);
    object.SetMatchState(MatchStateID::SwoopingToOffGridLocation);
  }
}

void ObjectPlacement::SwoopOffGridObjectToLocationInCellRadius(DrawnObject& object, float cellRadius,
                                                               const platform::Vector2& start) {
  if (object.RequiresCellPlacement() || KeepsAtBirthPoint(object)) return;
  const platform::Vector2 grid = Board::MapWorldToGrid(start.x, start.y);
  const platform::Vector2 destination = Board::MapGridToWorld(grid.x + Globals::Random(-cellRadius, cellRadius),
                                                              grid.y + Globals::Random(-cellRadius, cellRadius));
  object.SetOffGridSwoopTarget(destination, UserDirected::No);
  object.SetMatchState(MatchStateID::SwoopingToOffGridLocation);
}

platform::GameObject* ObjectPlacement::CreateFromPrefabAt(const platform::GameObject* templateObject,
                                                          const platform::Vector3& position) {
  platform::GameObject* created = Globals::CreateFromGameObject(templateObject);
  if (created) created->transform().SetPosition(position);
  return created;
}

std::shared_ptr<LootTable> ObjectPlacement::TryGetLoot(std::string_view lootTableName) {
  if (lootTableName.empty()) return nullptr;
  return LootTable::GetLoot_CreateIfNecessary(lootTableName);
}

}  // namespace ashvale
