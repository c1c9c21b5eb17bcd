#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "board/data/CategoryID.h"
#include "core/UberDictionary.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class MatchObjectDefinition;

// The lists through which the game finds the live objects of a board: per definition, per category,
// by GUID and by role, and the fly-by offers' eligible definitions. A board context carries one
// (BoardContext::registries); DrawnObject's registry calls reach the one of the current board's
// context. Main thread only.
struct BoardRegistries {
  using ObjectList = std::vector<platform::Handle<DrawnObject>>;
  using DefinitionPtr_t = std::shared_ptr<const MatchObjectDefinition>;

  UberDictionary<DefinitionPtr_t, ObjectList> drawnObjectLists;
  UberDictionary<CategoryID, ObjectList> categoryObjects;
  UberDictionary<std::uint64_t, platform::Handle<DrawnObject>> guidMap;
  ObjectList harvestables;
  // Objects whose definition does not require cell placement.
  ObjectList offGrid;
  ObjectList buildables;
  ObjectList stealables;
  ObjectList enemyBreakables;
  ObjectList livingDragonBreakables;

  // Fly-by offers: the eligible definitions with live objects and the pending changes (true: a live
  // object exists).
  std::set<DefinitionPtr_t> flyByEligibleItems;
  std::map<DefinitionPtr_t, bool> flyByPendingEligibleItems;

  // Empties the object lists (the scene's objects go with it); the fly-by offers stay.
  void ClearObjectLists();
};

}  // namespace ashvale
