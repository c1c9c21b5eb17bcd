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

namespace platform {
class GameObject;
}

namespace ashvale {

class Board;
class Component_KeyObject;
class DrawnObject;
class DrawnObjectManager;
class LootOrb;
class MatchObjectDefinition;

// The lists through which the game finds the live objects of a board: per definition, per category,
// by GUID and by role, and the fly-by offers' eligible definitions; with them the dragon power
// tallied from the objects, the drop-target highlight and the objects' manager. A
// board context carries one (BoardContext::registries), and each object reaches the one of its
// context (DrawnObject::Registries). Main thread only.
struct BoardRegistries {
  using ObjectList = std::vector<platform::Handle<DrawnObject>>;
  using DefinitionPtr_t = std::shared_ptr<const MatchObjectDefinition>;

  BoardRegistries();
  ~BoardRegistries();
  BoardRegistries(const BoardRegistries&) = delete;
  BoardRegistries& operator=(const BoardRegistries&) = delete;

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
  // Set by the fly-by shops while they walk the eligible definitions.
  bool FlyByEligibleItemsLocked = false;

  // The camp's dragon power.
  int TotalDragonPower = 0;

  // The highlight of the current drop target and the most recent drop target.
  platform::Handle<platform::GameObject> dropTargetHighlight;
  platform::Handle<DrawnObject> dropTargetMostRecentTarget;

  // The board whose objects the lists hold: the last one given a context with these lists (the game
  // plays one board at a time; none once it is gone).
  platform::Handle<Board> board;

  // The manager of placeholders and creatures: the game's once it installs it, else the lists' own
  // (defined beside DrawnObjectManager).
  DrawnObjectManager* installedManager = nullptr;
  DrawnObjectManager& Manager();

  // Empties the object lists (the scene's objects go with it) and forgets the drop target; the
  // fly-by offers and the dragon power stay.
  void ClearObjectLists();

  // The live objects of a definition (0 for none); every registered object, definition by
  // definition in registry order, each list in its order.
  int GetObjectCountOfType(const DefinitionPtr_t& definition);
  ObjectList GetAllDrawnObjects();
  void GetAllDrawnObjectsNonAlloc(ObjectList& into);
  // Objects whose definition does not require cell placement; entries of objects already gone are
  // dropped on the way.
  const ObjectList& OffGridObjects();
  bool GuidExists(std::uint64_t guid);
  // None when the GUID is unknown or its object is gone (defined beside DrawnObject, which it reads).
  DrawnObject* TryGetFromGuidMap(std::uint64_t guid);

 private:
  // Made on first use (DrawnObjectManager.cpp); shared, so the lists need not know the manager.
  std::shared_ptr<DrawnObjectManager> m_ownManager;
};

// A component that lists itself in the registries of its drawn object (loot orbs, key silhouettes):
// told when its object is made on or adopted by a board; listing twice in the same registries
// changes nothing.
class IBoardListed {
 public:
  virtual void ListIn(BoardRegistries& registries) = 0;

 protected:
  ~IBoardListed() = default;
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
