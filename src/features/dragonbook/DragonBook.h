#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "features/dragonbook/DragonBookEntries.h"
#include "game/creatures/DragonBreed.h"
#include "save/records/SaveData_DragonBook.h"

namespace ashvale {

class DrawnObject;

// The player's collection of dragon breeds: one tab per breed of the store and, under each, the eggs
// and dragons of that breed on the board. A breed is discovered once the book has held one of its
// objects and seen once its tab was opened; both flags only ever turn on. Items are copies: an action
// finds its object again by GUID. Main thread only.
class DragonBook {
 public:
  static constexpr std::size_t k_levelCounters = 11;
  // Whether the dragon of that GUID (decimal text) is free of dragon missions; every dragon is until
  // the dragon missions install their answer.
  static inline std::function<bool(const std::string& guid)> IsDragonAvailable = [](const std::string&) { return true; };

  DragonBook(const std::vector<DragonBreed>& breeds, const std::vector<DrawnObject*>& objects,
             const SaveData_DragonBook* record);

  // The item of a new valid object (sorted into its breed when asked); none otherwise. A GUID already
  // in the book is refused with a warning.
  std::optional<DragonBookItem> AddObj(const DrawnObject& object, bool doSort);
  // A board object that appeared, added sorted to its breed's tab: whether it was added, and whether
  // that made its breed discovered.
  struct SpawnAdded {
    bool added = false;
    bool justDiscovered = false;
  };
  SpawnAdded AddSpawnedObj(const DrawnObject& object);
  bool RemoveObj(const DrawnObject& object);
  bool IsValidObj(const DrawnObject& object) const;
  static std::string GetBreedId(const DrawnObject& object);

  DragonBookTab* GetBreed(std::string_view breedId);
  const DragonBookTab* GetBreed(std::string_view breedId) const {
    return const_cast<DragonBook*>(this)->GetBreed(breedId);
  }
  const DragonBookItem* GetItem(std::uint64_t guid) const;
  DragonBookItem* GetItem(std::uint64_t guid);
  const std::vector<DragonBookItem>& GetItems(std::string_view breedId) const;
  void SetSeen(std::string_view breedId);

  // Discovered tabs first, then by sort order.
  void SortBreeds();
  // By chain position: eggs before the dragons that hatch from them.
  static void SortItems(std::vector<DragonBookItem>& items);

  // Merge3 or Merge5 when that many items of the template can be merged from the book; cached for
  // every book until the cache is cleared.
  DragonBookItem::MergeInfo GetMergeInfo(const std::string& prefab) const;
  static bool CanMergeItem(const DragonBookItem& item);
  static void ClearMergeInfoCache() { MergeInfoCache().clear(); }

  // Eggs at level - 1, dragons at level (levels of 11 and more are logged and left out).
  std::array<std::int32_t, k_levelCounters> GetCountPerLevel(std::string_view breedId) const;
  SaveData_DragonBook GetSaveObj() const;

  std::size_t breedCount() const { return m_breeds.size(); }
  const std::vector<DragonBookTab>& GetBreeds() const { return m_breeds; }
  std::vector<DragonBookItem> GetAllItems() const;
  const std::set<std::string>& SeenBreeds() const { return m_seenBreeds; }
  const std::set<std::string>& DiscoveredBreeds() const { return m_discoveredBreeds; }

 private:
  static std::map<std::string, DragonBookItem::MergeInfo>& MergeInfoCache();

  std::vector<DragonBookTab> m_breeds;
  std::set<std::string> m_breedIds;
  std::map<std::string, std::vector<DragonBookItem>, std::less<>> m_items;
  // The breed list each item is in, by GUID.
  std::map<std::uint64_t, std::string> m_itemsByGuid;
  std::set<std::string> m_seenBreeds;
  std::set<std::string> m_discoveredBreeds;
};

}  // namespace ashvale
