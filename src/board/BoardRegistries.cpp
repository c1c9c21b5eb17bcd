#include "board/BoardRegistries.h"

namespace ashvale {

void BoardRegistries::ClearObjectLists() {
  harvestables.clear();
  offGrid.clear();
  buildables.clear();
  enemyBreakables.clear();
  livingDragonBreakables.clear();
  lootOrbs.clear();
  keyObjects.clear();
  stealables.clear();
  categoryObjects.Clear();
  drawnObjectLists.Clear();
  guidMap.Clear();
}

}  // namespace ashvale
