#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "board/data/CategoryID.h"
#include "core/UberDictionary.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Component_KeyObject;
class DrawnObject;
class LootOrb;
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
  // The loot orbs and key silhouettes, in the order they were made (each adds itself when it wakes
  // and leaves when destroyed).
  std::vector<platform::Handle<LootOrb>> lootOrbs;
  std::vector<platform::Handle<Component_KeyObject>> keyObjects;

  // Fly-by offers: the eligible definitions with live objects and the pending changes (true: a live
  // object exists).
  std::set<DefinitionPtr_t> flyByEligibleItems;
  std::map<DefinitionPtr_t, bool> flyByPendingEligibleItems;

  // Empties the object lists (the scene's objects go with it); the fly-by offers stay.
  void ClearObjectLists();
};

// The live components of a list whose objects are active in the scene, in the order their objects
// were made (as a search of the scene finds them); handles of destroyed ones are dropped.
template <class T>
std::vector<T*> ActiveInCreationOrder(std::vector<platform::Handle<T>>& list) {
  std::erase_if(list, [](const platform::Handle<T>& handle) { return !handle; });
  std::vector<T*> active;
  active.reserve(list.size());
  for (const platform::Handle<T>& handle : list) {
    if (handle->gameObject().activeInHierarchy()) active.push_back(handle.Get());
  }
  std::stable_sort(active.begin(), active.end(),
                   [](const T* a, const T* b) { return a->gameObject().InstanceId() < b->gameObject().InstanceId(); });
  return active;
}

}  // namespace ashvale
