/*
 * Holds the book as tabs, item lists by breed id, and an index from GUID to breed id. AddObj and
 * RemoveObj change a list and the index together, and GetItem relies on the two agreeing. The seen
 * and discovered sets repeat the tabs' flags and are what GetSaveObj writes, so an id from the
 * record whose breed is not in the store is still saved again. Pointers from GetBreed and GetItem
 * point into vectors, so a sort or a change of the list can leave them on another element.
 */
#include "features/dragonbook/DragonBook.h"

#include <algorithm>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// The steps depend on each other: the record's sets come first because the tabs copy their flags
// from them, and all breed ids and tabs must exist before AddObj, which checks the breed and marks
// its tab discovered.
DragonBook::DragonBook(const std::vector<DragonBreed>& breeds, const std::vector<DrawnObject*>& objects,
                       const SaveData_DragonBook* record) {
  if (record != nullptr) {
    m_seenBreeds.insert(record->seenBreeds.begin(), record->seenBreeds.end());
    m_discoveredBreeds.insert(record->discoveredBreeds.begin(), record->discoveredBreeds.end());
  }
  for (const DragonBreed& breed : breeds) m_breedIds.insert(breed.id);
  for (const DragonBreed& breed : breeds) {
    DragonBookTab tab = DragonBookEntries::BuildBreed(breed);
    tab.isDiscovered = m_discoveredBreeds.contains(breed.id);
    tab.isSeen = m_seenBreeds.contains(breed.id);
    m_breeds.push_back(std::move(tab));
    m_items[breed.id];
  }
  // Objects go in unsorted, and the tabs and each list are then sorted once instead of after every
  // object.
  for (const DrawnObject* object : objects)
    if (object != nullptr) (void)AddObj(*object, false);
  SortBreeds();
  for (auto& [id, items] : m_items) SortItems(items);
}

std::string DragonBook::GetBreedId(const DrawnObject& object) {
  return DragonBookEntries::BreedIdOf(object);
}

// Valid is a dragon or egg that is not dead and whose breed is in the store; an object of an
// unknown breed gets no item.
bool DragonBook::IsValidObj(const DrawnObject& object) const {
  const bool kind = object.IsMonster() || object.HasCategory(CategoryID::Eggs);
  return kind && !object.Dead() && m_breedIds.contains(GetBreedId(object));
}

// The id and the flag are copied before AddObj, which may sort the tabs and leave the pointer on
// another breed; the tab is then looked up again. The first egg of an undiscovered breed gives
// {true, true}, the next one {true, false}.
DragonBook::SpawnAdded DragonBook::AddSpawnedObj(const DrawnObject& object) {
  const DragonBookTab* tab = GetBreed(GetBreedId(object));
  if (tab == nullptr) return {};
  const std::string breedId = tab->breedId();
  const bool wasDiscovered = tab->isDiscovered;
  if (!AddObj(object, true)) return {};
  const DragonBookTab* now = GetBreed(breedId);
  return {true, !wasDiscovered && now != nullptr && now->isDiscovered};
}

std::optional<DragonBookItem> DragonBook::AddObj(const DrawnObject& object, bool doSort) {
  if (!IsValidObj(object)) return std::nullopt;
  // A GUID may be in one list once; the item already there is kept.
  if (m_itemsByGuid.contains(object.GUID())) {
    const MatchObjectDefinition* definition = object.Definition();
    platform::EngineLog::LogWarning("Duplicate item in dragon book: " + std::to_string(object.GUID()) + "=" +
                                    (definition != nullptr ? definition->Name() : std::string()));
    return std::nullopt;
  }
  std::optional<DragonBookItem> item = DragonBookEntries::BuildItem(object);
  if (!item) return std::nullopt;
  std::vector<DragonBookItem>& list = m_items[item->breedId];
  list.push_back(*item);
  m_itemsByGuid[item->guid] = item->breedId;
  if (doSort) SortItems(list);
  DragonBookTab* tab = GetBreed(item->breedId);
  // The first item of a breed sets both the tab's flag and the saved set. The sort may move the
  // tabs, so the pointer must not be used after it.
  if (tab != nullptr && !tab->isDiscovered) {
    tab->isDiscovered = true;
    m_discoveredBreeds.insert(item->breedId);
    if (doSort) SortBreeds();
  }
  return item;
}

bool DragonBook::RemoveObj(const DrawnObject& object) {
  if (!IsValidObj(object)) return false;
  const auto found = m_itemsByGuid.find(object.GUID());
  if (found == m_itemsByGuid.end()) return false;
  // The index, not the object, names the list, so the item is taken from where it was filed.
  // Erasing keeps the order of the rest, and the breed stays discovered.
  std::vector<DragonBookItem>& list = m_items[found->second];
  std::erase_if(list, [guid = object.GUID()](const DragonBookItem& item) { return item.guid == guid; });
  m_itemsByGuid.erase(found);
  return true;
}

DragonBookTab* DragonBook::GetBreed(std::string_view breedId) {
  for (DragonBookTab& tab : m_breeds)
    if (tab.breed.id == breedId) return &tab;
  return nullptr;
}

// The index picks the breed's list and only that list is scanned. The pointer holds until the list
// is next changed or sorted.
DragonBookItem* DragonBook::GetItem(std::uint64_t guid) {
  const auto found = m_itemsByGuid.find(guid);
  if (found == m_itemsByGuid.end()) return nullptr;
  for (DragonBookItem& item : m_items[found->second])
    if (item.guid == guid) return &item;
  return nullptr;
}

const DragonBookItem* DragonBook::GetItem(std::uint64_t guid) const {
  return const_cast<DragonBook*>(this)->GetItem(guid);
}

const std::vector<DragonBookItem>& DragonBook::GetItems(std::string_view breedId) const {
  // The static empty list lets an unknown breed be answered by reference.
  static const std::vector<DragonBookItem> kNone;
  const auto found = m_items.find(breedId);
  return found != m_items.end() ? found->second : kNone;
}

// An unknown breed is not recorded. Saving is left to the caller.
void DragonBook::SetSeen(std::string_view breedId) {
  DragonBookTab* tab = GetBreed(breedId);
  if (tab == nullptr) return;
  tab->isSeen = true;
  m_seenBreeds.insert(std::string(breedId));
}

void DragonBook::SortBreeds() {
  // A discovered breed of order 5 comes before an undiscovered one of order 1; tabs equal in both
  // keep their places.
  std::stable_sort(m_breeds.begin(), m_breeds.end(), [](const DragonBookTab& a, const DragonBookTab& b) {
    if (a.isDiscovered != b.isDiscovered) return a.isDiscovered;
    return a.order() < b.order();
  });
}

void DragonBook::SortItems(std::vector<DragonBookItem>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const DragonBookItem& a, const DragonBookItem& b) { return a.order < b.order; });
}

// One map serves all books and nothing here clears it when items change, so callers clear it
// before relying on new counts.
std::map<std::string, DragonBookItem::MergeInfo>& DragonBook::MergeInfoCache() {
  static std::map<std::string, DragonBookItem::MergeInfo> cache;
  return cache;
}

// The template needs a match recipe. An empty IsDragonAvailable counts as available, since calling
// it would throw.
bool DragonBook::CanMergeItem(const DragonBookItem& item) {
  const auto* definition = MatchObjectDefinition::Definitions.Find(item.prefab);
  if (definition == nullptr || !*definition || (*definition)->MatchRecipe == nullptr) return false;
  return !IsDragonAvailable || IsDragonAvailable(std::to_string(item.guid));
}

// Counts mergeable items of the template over all breeds: 2 give None, 4 give Merge3, 5 or more
// Merge5. None is cached too, so a third item added later shows only after the cache is cleared.
DragonBookItem::MergeInfo DragonBook::GetMergeInfo(const std::string& prefab) const {
  std::map<std::string, DragonBookItem::MergeInfo>& cache = MergeInfoCache();
  if (const auto cached = cache.find(prefab); cached != cache.end()) return cached->second;
  int count = 0;
  for (const auto& [id, items] : m_items)
    for (const DragonBookItem& item : items)
      if (item.prefab == prefab && CanMergeItem(item)) ++count;
  const DragonBookItem::MergeInfo info = count >= 5   ? DragonBookItem::MergeInfo::Merge5
                                         : count >= 3 ? DragonBookItem::MergeInfo::Merge3
                                                      : DragonBookItem::MergeInfo::None;
  cache[prefab] = info;
  return info;
}

// An egg of level 1 counts at index 0; an egg of level 2 and a dragon of level 1 share index 1. A
// dragon of level 10 takes the last index, 10. The limit is tested before the egg's shift, so an
// egg of level 11 is left out too.
std::array<std::int32_t, DragonBook::k_levelCounters> DragonBook::GetCountPerLevel(std::string_view breedId) const {
  std::array<std::int32_t, k_levelCounters> counts{};
  for (const DragonBookItem& item : GetItems(breedId)) {
    if (item.level >= static_cast<std::int32_t>(k_levelCounters)) {
      platform::EngineLog::LogError("Dragon level is higner then expected. Increase array size.");
      continue;
    }
    // An egg below level 1 has no counter of its own; it is left out rather than written outside.
    const std::int32_t index = item.type == DragonBookItem::Type::Egg ? item.level - 1 : item.level;
    if (index < 0) continue;
    ++counts[static_cast<std::size_t>(index)];
  }
  return counts;
}

// The sets make the saved ids unique and sorted, whatever order they were added in.
SaveData_DragonBook DragonBook::GetSaveObj() const {
  SaveData_DragonBook record;
  record.seenBreeds.assign(m_seenBreeds.begin(), m_seenBreeds.end());
  record.discoveredBreeds.assign(m_discoveredBreeds.begin(), m_discoveredBreeds.end());
  return record;
}

// Items come grouped by breed id in map order, not in the order of the tabs.
std::vector<DragonBookItem> DragonBook::GetAllItems() const {
  std::vector<DragonBookItem> all;
  for (const auto& [id, items] : m_items) all.insert(all.end(), items.begin(), items.end());
  return all;
}

}  // namespace ashvale
