// A board object's entries in its board's lists: by definition, category, GUID and role, and the
// fly-by offers' pending changes; the lists emptied when the scene changes.

#include "board/ObjectRegistries.h"

#include <algorithm>
#include <string>

#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/ChainMatchInfo.h"
#include "board/Component_Constructible.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DebugSwitches.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// Removes the first entry for the object and leaves the order of the rest unchanged. An object
// that is not listed is no error, which lets the removal code call this without checking first.
template <class List>
void EraseObject(List& list, const DrawnObject* object) {
  const auto it = std::find_if(list.begin(), list.end(), [object](const auto& h) { return h.Get() == object; });
  if (it != list.end()) list.erase(it);
}

template <class List>
bool ListHolds(const List& list, const DrawnObject* object) {
  return std::any_of(list.begin(), list.end(), [object](const auto& h) { return h.Get() == object; });
}

}  // namespace

// A mapped object that is already being destroyed, itself or through its game object, is treated
// as absent. The entry stays in the map; only the answer is null.
DrawnObject* BoardRegistries::TryGetFromGuidMap(std::uint64_t guid) {
  const platform::Handle<DrawnObject>* entry = guidMap.Find(guid);
  if (!entry) return nullptr;
  DrawnObject* object = entry->Get();
  if (!object || object->IsDestroyPending() || object->gameObject().IsDestroyPending()) return nullptr;
  return object;
}

// The merge chains are held outside the board's lists, so clearing the lists alone would leave
// them behind.
void ObjectRegistries::SceneChangeCleanup(BoardRegistries& lists) {
  lists.ClearObjectLists();
  // Merge chains do not outlive their scene.
  ChainMatchInfo::ClearAll();
}

// Enters the object in the list of each role that its definition or components give it. Each
// condition has its counterpart in RemoveFromCategoryLists, so a new list must be added in both
// places or its entries outlast the object's registration.
void ObjectRegistries::AddToCategoryLists(DrawnObject& self) {
  // Done before the definition test, so a new object without a definition can still be found by
  // GUID. An object loaded from a save is not entered in the map here.
  if (!self.LoadedFromSave) self.AddToGuidMap();
  const MatchObjectDefinition* definition = self.m_definition.get();
  if (!definition) return;
  if (!definition->_harvestLootRef.empty()) {
    self.Registries().harvestables.emplace_back(&self);
    if (DEBUG::PrintHarvestableCount) {
      platform::EngineLog::Log("+Harvestable [" + self.m_guidString + "] (" + self.gameObject().Name() +
                               "). >> Total: " + std::to_string(self.Registries().harvestables.size()));
    }
  }
  if (definition->Stealable) self.Registries().stealables.emplace_back(&self);
  // This role comes from a component and not from the definition, so two objects sharing a
  // definition may differ in it.
  if (self.gameObject().GetComponent<Component_Constructible>()) self.Registries().buildables.emplace_back(&self);
  if (definition->EnemyBreakable) self.Registries().enemyBreakables.emplace_back(&self);
  // A dead object is left out, since this list holds living ones only.
  if (definition->DragonBreakable && !self.Dead()) self.Registries().livingDragonBreakables.emplace_back(&self);
  if (!definition->RequiresCellPlacement) self.Registries().offGrid.emplace_back(&self);

  auto& lists = self.Registries().drawnObjectLists;
  // The empty list is created first because the Find at the end is dereferenced without a test.
  // The categories below follow the same pattern.
  if (!lists.ContainsKey(self.m_definition)) lists.Add(self.m_definition, {});
  if (definition->Categories) {
    auto& categories = self.Registries().categoryObjects;
    // An object with two categories ends up in two category lists as well as in the one list of
    // its definition.
    for (const CategoryID category : *definition->Categories) {
      if (!categories.ContainsKey(category)) categories.Add(category, {});
      categories.Find(category)->emplace_back(&self);
    }
  }
  lists.Find(self.m_definition)->emplace_back(&self);

  // Marks the definition as a pending addition to the fly-by offers. The map holds one flag per
  // definition, so ten objects of a kind still make one entry.
  const BoardServices& services = self.Context().Services();
  if (services.AnyFlyByShopEnabled() && services.IsFlyByEligible(*definition))
    self.Registries().flyByPendingEligibleItems[self.m_definition] = true;
}

// Works from the definition and GUID the object has now, so both must still be those it was
// registered with; otherwise its entries in the old lists would not be found.
void ObjectRegistries::RemoveFromCategoryLists(DrawnObject& self) {
  const MatchObjectDefinition* definition = self.m_definition.get();
  if (!definition) return;
  // The GUID leaves the map only when it maps to this object: a loaded duplicate must not evict the
  // object that holds the number.
  auto& guids = self.Registries().guidMap;
  if (const platform::Handle<DrawnObject>* entry = guids.Find(self.m_guid)) {
    // An entry whose object is gone is cleared as well, so a stale handle does not keep the
    // number.
    DrawnObject* holder = entry->Get();
    if (!holder || holder == &self) guids.Remove(self.m_guid);
  }
  // Membership is tested first so that the debug line is printed only when an entry is really
  // removed.
  if (!definition->_harvestLootRef.empty() && ListHolds(self.Registries().harvestables, &self)) {
    EraseObject(self.Registries().harvestables, &self);
    if (DEBUG::PrintHarvestableCount) {
      platform::EngineLog::Log("---Harvestable [" + self.m_guidString + "] (" + self.gameObject().Name() +
                               "). >> Total: " + std::to_string(self.Registries().harvestables.size()));
    }
  }
  // Erased without looking for the component, so it also works when the component has gone since
  // the object was added.
  EraseObject(self.Registries().buildables, &self);
  if (definition->EnemyBreakable) EraseObject(self.Registries().enemyBreakables, &self);
  // Dead is not tested here, unlike on adding: an object that died after it was listed must still
  // come out.
  if (definition->DragonBreakable) EraseObject(self.Registries().livingDragonBreakables, &self);
  if (definition->Stealable) EraseObject(self.Registries().stealables, &self);
  if (!definition->RequiresCellPlacement) EraseObject(self.Registries().offGrid, &self);
  if (definition->Categories) {
    auto& categories = self.Registries().categoryObjects;
    for (const CategoryID category : *definition->Categories) {
      if (DrawnObject::ObjectList* list = categories.Find(category)) EraseObject(*list, &self);
    }
  }
  auto& lists = self.Registries().drawnObjectLists;
  if (DrawnObject::ObjectList* list = lists.Find(self.m_definition)) {
    EraseObject(*list, &self);
    // The flag turns false only when the last object of the definition leaves and a pending entry
    // exists. With two listed, the first removal changes nothing and the second sets it to false.
    // The count test keeps operator[] from creating an entry for a definition that had none.
    if (list->empty() && self.Context().Services().AnyFlyByShopEnabled() &&
        self.Registries().flyByPendingEligibleItems.count(self.m_definition) != 0)
      self.Registries().flyByPendingEligibleItems[self.m_definition] = false;
  }
}

// DrawnObject's calls, kept under their names.

void DrawnObject::SceneChangeCleanup(BoardRegistries& lists) {
  ObjectRegistries::SceneChangeCleanup(lists);
}

void DrawnObject::AddToCategoryLists() {
  ObjectRegistries::AddToCategoryLists(*this);
}

void DrawnObject::RemoveFromCategoryLists() {
  ObjectRegistries::RemoveFromCategoryLists(*this);
}

}  // namespace ashvale
