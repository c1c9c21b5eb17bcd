/*
 * Finds a place on the board for an object and sends it there, either gliding or at once. An
 * object that needs cells claims a free rectangle before it moves, while an off-grid object only
 * gets a point to go to. The swoop and jump forms are thin wrappers over one search, which begins
 * at the object's current position, so a caller sets that position first. An object whose
 * definition keeps it at its birth point is refused by every move here. Two small helpers create a
 * template copy at a position and look up a loot table.
 */
#include "board/ObjectPlacement.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/BoardSceneUtils.h"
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

// An object without a definition is free to move.
bool KeepsAtBirthPoint(const DrawnObject& object) {
  return object.Definition() && object.Definition()->KeepAtBirthPoint;
}

// The nearest free rectangle of the object's size around its position that no other object's
// collider covers, one of the nearest ring at random as the ordinary search picks; none when every
// free rectangle is covered.
std::optional<MetaCell> NearestUncoveredFreeMetaCell(const Board& board, const DrawnObject& object,
                                                     AllowSticky allowStickyCells) {
  // The search is centred on the cell nearest the object; with no such cell there is no ring to
  // walk, and the caller falls back on the ordinary search.
  const Cell* anchor = board.GetCellNear(object.Position2D());
  if (!anchor) return std::nullopt;
  const std::int32_t radius = board.MaxCellCountToEdgeOfBoardFrom(*anchor);
  // Rings are tried from the anchor outwards, so the first ring with an uncovered candidate wins
  // and a farther one is never considered. If ring 0 is wholly covered and ring 1 keeps three
  // candidates, one of those three is drawn with an index from 0 to 2.
  for (std::int32_t r = 0; r <= radius; ++r) {
    std::vector<MetaCell> ring =
        board.GetMetaCellRing(*anchor, 1, 1, AllowCenterOverlap::Yes, r, object.WidthInTiles(), object.HeightInTiles(),
                              AllowOccupied::No, AllowDead::No, allowStickyCells);
    std::erase_if(ring,
                  [&](const MetaCell& candidate) { return ObjectPlacement::CoveredByAnotherObject(candidate, object); });
    if (!ring.empty())
      return ring[static_cast<std::size_t>(Globals::RandomInt(0, static_cast<std::int32_t>(ring.size()) - 1))];
  }
  return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Free meta cells

bool ObjectPlacement::CoveredByAnotherObject(const MetaCell& candidate, const DrawnObject& object) {
  // Objects are compared by root transform, so the object's own colliders do not count as covering
  // the candidate.
  const platform::Transform* own = &object.transform().root();
  for (std::int32_t i = 0; i < candidate.WidthInCells(); ++i) {
    for (std::int32_t j = 0; j < candidate.HeightInCells(); ++j) {
      // A rectangle position without a cell is skipped. For a 2 by 1 rectangle at most two centres
      // are probed, and one foreign hit on either is enough to reject it.
      const Cell* cell = candidate.CellAt(i, j);
      if (!cell) continue;
      const platform::Vector2 centre = cell->Center();
      for (const DrawnObject* hit : BoardSceneUtils::GetObjectsUnderWorldPoint(centre.x, centre.y))
        if (&hit->transform().root() != own) return true;
    }
  }
  return false;
}

bool ObjectPlacement::MoveDropToFreeMetaCell(DrawnObject& object, ObjectPlacementMoveTypeID moveType,
                                             AllowSticky allowStickyCells, ReachableByTap reachable) {
  if (KeepsAtBirthPoint(object)) return false;
  const Board* board = object.GetBoard();
  if (!board) return false;
  const platform::Vector2 position = object.Position2D();
  // An off-grid object occupies no cells, so it needs only an empty point; the sticky and tap
  // settings play no part in this branch.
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
  std::optional<MetaCell> target;
  if (reachable == ReachableByTap::Yes) target = NearestUncoveredFreeMetaCell(*board, object, allowStickyCells);
  // Reached when tap reach was not asked for, or when it was and no uncovered rectangle exists. A
  // covered place is accepted over none.
  if (!target)
    target = board->GetEmptyMetaCellNear(1, 1, AllowCenterOverlap::Yes, -1, object.WidthInTiles(),
                                         object.HeightInTiles(), CellProximitySearchTypeID::PreferCloser, position,
                                         CellAdjacencySearchTypeID::AllowAll, AllowDead::No, allowStickyCells);
  if (!target) return false;
  // The cells are claimed before the object moves, for both move types. The swoop is given no
  // target of its own, unlike the off-grid glide above, which sets its point explicitly.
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

// Trusts the caller's choice of target: whether the rectangle is free is not tested here. An
// object kept at its birth point is not even moved to the start.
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

// The offset is drawn separately for each grid axis, so the landing area is a square in grid
// space: with a radius of 2 a corner offset of (2, 2) lies about 2.8 cells from the start. The
// start only anchors this calculation; the root is not moved to it.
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
  // Answered before the lookup, which would otherwise create a table under an empty name.
  if (lootTableName.empty()) return nullptr;
  return LootTable::GetLoot_CreateIfNecessary(lootTableName);
}

}  // namespace ashvale
