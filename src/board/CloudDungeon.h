#pragma once

#include <memory>
#include <string_view>

#include "board/data/FogGroupID.h"

namespace ashvale {

class Board;
class Cell;
class Component_KeyObject;
class DrawnObject;
class MatchObjectDefinition;
class MetaCell;

// The cloud-dungeon fog groups (Key_A .. Key_O): each is opened by placing one particular object, its
// key, into a keyhole cell. The keyhole data lives on the cell.
class CloudDungeon {
 public:
  // The group's name is one of the cloud-dungeon group names.
  static bool IsCloudDungeonFogId(FogGroupID group);
  // The object's template name is that of the keyhole's key definition; a keyhole without a key
  // fits nothing.
  static bool FitsKeyhole(const DrawnObject& object, const Cell& keyhole);
  // Makes the rectangle's anchor cell the keyhole of the group, with the key's silhouette shown in it
  // (dead when the cell is dead), on the anchor's board. A silhouette shown there before is replaced.
  static void MakeCellKeyhole(const MetaCell& metaCell, FogGroupID group,
                              const std::shared_ptr<const MatchObjectDefinition>& keyDefinition);
  // The key's silhouette: an object made from the key's template, placed at the rectangle's centre,
  // with a key-object component bound to its drawn object; none when the template makes no drawn
  // object.
  static Component_KeyObject* CreateSilhoutte(Board& board, std::string_view prefabName, const MetaCell& metaCell);

  static constexpr const char* k_areaUnlockEffect = "ParticleRoot_ChestUnlock";
  static constexpr const char* k_keyholeUnlockEffect = "ParticleRoot_KeyholeUnlock_CloudDungeon";
  // The first cell of the board's cell list that is a keyhole of the group, or none.
  static Cell* FindKeyholeCellForFogId(const Board& board, FogGroupID group);
  // An object came to rest on a keyhole of the group: the group's fog area opens and the keyhole is
  // marked unlocked, its silhouette gone. Nothing for a group that is no cloud-dungeon group or has
  // no fog area on the board.
  static void UnlockCloudDungeon(Board& board, FogGroupID group);
  // An object came to rest on the rectangle: when its anchor cell is a keyhole, the cloud dungeon of
  // that keyhole's group is unlocked.
  static void UnlockIfAnchoredOnKeyhole(const MetaCell& metaCell);
  // Some cell of the map's Death layer with a dead level other than 0 is still fogged in the board's
  // fog map: the land does not count as all healed yet.
  static bool IsThereAnyCellWithFogAndDead(const Board& board);
};

}  // namespace ashvale
