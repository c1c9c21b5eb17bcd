/*
 * Keeps and queries the lists of live objects. Entries are handles that turn false once their
 * object is destroyed, so the queries filter dead ones instead of relying on prompt removal.
 */
#include "board/BoardRegistries.h"

#include <algorithm>

namespace ashvale {

BoardRegistries::BoardRegistries() = default;
BoardRegistries::~BoardRegistries() = default;

// The board handle and the managers also stay.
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
  dropTargetHighlight.Reset();
  dropTargetMostRecentTarget.Reset();
}

int BoardRegistries::GetObjectCountOfType(const DefinitionPtr_t& definition) {
  if (!definition) return 0;
  // Tested before indexing, so an unknown definition counts 0 without a lookup of a missing key.
  if (!drawnObjectLists.ContainsKey(definition)) return 0;
  const ObjectList& list = drawnObjectLists[definition];
  // Five handles with two dead count as 3; the list itself is not pruned.
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& h) { return static_cast<bool>(h); }));
}

BoardRegistries::ObjectList BoardRegistries::GetAllDrawnObjects() {
  ObjectList all;
  GetAllDrawnObjectsNonAlloc(all);
  return all;
}

void BoardRegistries::GetAllDrawnObjectsNonAlloc(ObjectList& into) {
  into.clear();
  for (const auto& [definition, list] : drawnObjectLists) {
    for (const auto& handle : list)
      if (handle) into.push_back(handle);
  }
}

const BoardRegistries::ObjectList& BoardRegistries::OffGridObjects() {
  // Prunes the stored list itself, so references into it do not survive this call.
  std::erase_if(offGrid, [](const platform::Handle<DrawnObject>& handle) { return !handle; });
  return offGrid;
}

bool BoardRegistries::GuidExists(std::uint64_t guid) {
  // Tests the key alone: an entry whose object is gone still answers true.
  return guidMap.ContainsKey(guid);
}

}  // namespace ashvale
