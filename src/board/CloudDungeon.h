#pragma once

#include <memory>
#include <string_view>

#include "board/data/FogGroupID.h"

namespace ashvale {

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
  // (dead when the cell is dead). A silhouette shown there before is replaced.
  static void MakeCellKeyhole(const MetaCell& metaCell, FogGroupID group,
                              const std::shared_ptr<const MatchObjectDefinition>& keyDefinition);
  // The key's silhouette: an object made from the key's template, placed at the rectangle's centre,
  // with a key-object component bound to its drawn object; none when the template makes no drawn
  // object.
  static Component_KeyObject* CreateSilhoutte(std::string_view prefabName, const MetaCell& metaCell);
  // Some dead cell of the map still lies under fog. The board has no fog maps yet, so none does.
  static bool IsThereAnyCellWithFogAndDead() { return false; }
};

}  // namespace ashvale
