/*
 * Ties a keyhole cell to a keyed fog group and opens that group when its key is placed.
 * MakeCellKeyhole marks the anchor cell and puts a silhouette of the key on it;
 * UnlockIfAnchoredOnKeyhole leads from a placed rectangle to UnlockCloudDungeon, which clears the
 * fog, marks the keyhole unlocked and removes the silhouette. The cell holds the state shared by
 * these steps: its group, key definition, unlocked flag and silhouette handle.
 */
#include "board/CloudDungeon.h"

#include <string>

#include "board/BaseFogArea.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/Cell.h"
#include "board/Component_KeyObject.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "board/FogServices.h"
#include "board/MapData.h"
#include "board/MetaCell.h"
#include "board/TiledTile.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

bool CloudDungeon::IsCloudDungeonFogId(FogGroupID group) {
  // Both ends count, and the test relies on the keyed groups being contiguous in the enum.
  return group >= FogGroupID::Key_A && group <= FogGroupID::Key_O;
}

bool CloudDungeon::FitsKeyhole(const DrawnObject& object, const Cell& keyhole) {
  // The match is by prefab name, so a different definition object with the same name still fits.
  // Without a key definition nothing fits.
  return keyhole.KeyObjectDefinition && object.PrefabName() == keyhole.KeyObjectDefinition->PrefabName;
}

void CloudDungeon::MakeCellKeyhole(const MetaCell& metaCell, FogGroupID group,
                                   const std::shared_ptr<const MatchObjectDefinition>& keyDefinition) {
  Cell* anchor = metaCell.Anchor();
  // Both checks come before the first write, so a failed call leaves the cell as it was.
  if (!anchor || !keyDefinition) {
    std::string message = "A keyhole cannot be made at ";
    message.append(metaCell.ToString());
    message.append(anchor ? ": it has no key definition." : ": the rectangle covers no cell.");
    platform::EngineLog::LogError(message);
    return;
  }
  anchor->KeyedFogGroupId = group;
  anchor->IsKeyhole = true;
  anchor->KeyObjectDefinition = keyDefinition;

  // Making a keyhole again replaces its silhouette. One with a drawn object is taken down through
  // that object, and a bare component through its scene object.
  if (Component_KeyObject* previous = anchor->KeyObjectSilhoutte.Get()) {
    if (DrawnObject* shown = previous->drawnObject.Get()) {
      shown->DestroyDrawnObject(DeathReasonID::Replaced);
    } else {
      previous->engine().Destroy(&previous->gameObject());
    }
  }
  Board* board = anchor->OwnerBoard();
  Component_KeyObject* silhouette = board ? CreateSilhoutte(*board, keyDefinition->PrefabName, metaCell) : nullptr;
  // This may store null, when there is no board or creation failed; the keyhole still works, only
  // without a silhouette.
  anchor->KeyObjectSilhoutte = silhouette;
  // Land that died before the silhouette existed could not tell it, so the dead look is applied
  // now.
  if (silhouette && anchor->Dead()) silhouette->MakeDead();
}

Component_KeyObject* CloudDungeon::CreateSilhoutte(Board& board, std::string_view prefabName,
                                                   const MetaCell& metaCell) {
  DrawnObject* drawnObject = DrawnObject::Create(board, prefabName, ItemSource::Untracked);
  if (!drawnObject) return nullptr;
  const platform::Vector2 centre = metaCell.Center();
  // Depth equals the world y, the same rule the cells follow.
  drawnObject->SetRootPosition(centre.x, centre.y, centre.y);
  drawnObject->InitAsKeyhole();
  auto* keyObject = drawnObject->gameObject().AddComponent<Component_KeyObject>();
  // The link is set before SetUp so that it is already in place when SetUp runs.
  keyObject->drawnObject = drawnObject;
  keyObject->SetUp();
  return keyObject;
}

Cell* CloudDungeon::FindKeyholeCellForFogId(const Board& board, FogGroupID group) {
  for (Cell* cell : board.AllCells())
    if (cell && cell->IsKeyhole && cell->KeyedFogGroupId == group) return cell;
  return nullptr;
}

void CloudDungeon::UnlockCloudDungeon(Board& board, FogGroupID group) {
  if (!IsCloudDungeonFogId(group)) return;
  FogMap* fogMap = board.GetFogMap();
  BaseFogArea* area = fogMap ? fogMap->GetFogArea(group) : nullptr;
  // Without a fog area nothing changes: the keyhole stays locked and keeps its silhouette.
  if (!area) return;
  // A second key on an area already clearing opens nothing more.
  if (!area->InCompletionPhase()) {
    area->Unfog();
    if (const DrawnObject* areaObject = area->AreaObject())
      BoardPrefabs::CreateFromPrefabAt(k_areaUnlockEffect, {areaObject->X(), areaObject->Y(), areaObject->Z()});
  }

  // The area is cleared even when no cell carries this group; only the keyhole steps are then
  // skipped.
  Cell* keyhole = FindKeyholeCellForFogId(board, group);
  if (!keyhole) return;
  if (const DrawnObject* key = keyhole->Occupant()) {
    BoardPrefabs::CreateFromPrefabAt(k_keyholeUnlockEffect, {key->X(), key->Y(), key->Z()});
  } else {
    const platform::Vector3 at = keyhole->transform().position();
    BoardPrefabs::CreateFromPrefabAt(k_keyholeUnlockEffect, at);
  }
  keyhole->IsUnlocked = true;

  Component_KeyObject* silhouette = keyhole->KeyObjectSilhoutte.Get();
  if (!silhouette) return;
  if (DrawnObject* shown = silhouette->drawnObject.Get()) {
    // The event reads the name and GUID from the silhouette's object, so it must be sent before
    // that object is destroyed.
    board.Context().Fog().SendCloudDungeonUnlockEvent(FogGroupIDName(group), shown->PrefabName(), shown->GUID());
    shown->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
  } else {
    silhouette->engine().Destroy(&silhouette->gameObject());
  }
  // With the handle emptied, a repeated unlock returns at the silhouette test and sends no second
  // event.
  keyhole->KeyObjectSilhoutte.Reset();
  keyhole->TryRemovePendingKeyholeParticles();
}

void CloudDungeon::UnlockIfAnchoredOnKeyhole(const MetaCell& metaCell) {
  const Cell* anchor = metaCell.Anchor();
  Board* board = anchor ? anchor->OwnerBoard() : nullptr;
  // Only the anchor cell counts: a larger rectangle that covers a keyhole with another of its
  // cells opens nothing. Whether the object fits is not tested here.
  if (board && anchor->IsKeyhole) UnlockCloudDungeon(*board, anchor->KeyedFogGroupId);
}

bool CloudDungeon::IsThereAnyCellWithFogAndDead(const Board& board) {
  const MapData* map = board.GetMapData();
  const FogMap* fogMap = board.GetFogMap();
  if (!map || !fogMap) return false;
  // Death is read from the map's tiles, not from the cells, and a missing tile counts as living.
  // The scan stops at the first square that is both dead and fogged.
  for (std::int32_t x = 0; x < map->m_widthInCells; ++x)
    for (std::int32_t y = 0; y < map->m_heightInCells; ++y)
      if (const TiledTile* death = map->Death.At(x, y); death && death->DeadLevelValue != 0 && fogMap->FoggedAt(x, y))
        return true;
  return false;
}

}  // namespace ashvale
