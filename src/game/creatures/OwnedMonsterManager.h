#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "game/creatures/DragonBreed.h"
#include "game/creatures/HeadlessDragon.h"
#include "game/creatures/MonsterDefinition.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace ashvale {

class Monster;

// The dragons the player owns across levels. Every dragon with a home level has one record here,
// saved in "_ownedMonsters" apart from any level's file; a level restores the records whose current
// level it is. Keeps the records per dragon-mission attribute (strongest first), picks random dragons
// from the home area and sends summoned dragons home. Owned by the game root; main thread only.
class OwnedMonsterManager {
 public:
  using Record = SaveData_DrawnObject;
  using Predicate = std::function<bool(const Record&)>;
  // Saves the record as its file at once, with the cloud upload (the save facade's single save).
  using SaveNow = std::function<void(std::shared_ptr<const SaveData_OwnedMonsters>)>;

  static constexpr float k_unSummonTime = 5.0f;
  static constexpr std::size_t k_attributeListCapacity = 16;

  explicit OwnedMonsterManager(SaveNow saveNow = {}) : m_saveNow(std::move(saveNow)) {}

  // --- Loading and saving ---
  // Takes the loaded record (none for a new player, which starts empty).
  void Init(std::shared_ptr<SaveData_OwnedMonsters> data);
  bool IsLoaded() const { return m_loadedMonstersData != nullptr; }
  // The record to write as "_ownedMonsters"; reported when nothing was loaded.
  std::shared_ptr<SaveData_OwnedMonsters> GetSaveData() const;
  // Clears and refills the attribute lists from the records, in their order (needs the breeds).
  void RebuildDragonAttributesCache();

  // --- Keeping the records ---
  void TryAddMonster(std::uint64_t guid, const Record& record);
  void TryRemoveMonster(const Monster& monster);
  // The dragon's record follows the live dragon; a dragon that no longer belongs leaves the list.
  void UpdateMonsterData(const Monster& monster);
  // UpdateMonsterData for every dragon of the level (before the level is saved).
  void UpdateAllOwnedMonsterDataFromCurrentLevel();

  // A saveable dragon with a home level lives in the owned file.
  static bool MonsterBelongsInOwnedList(const Monster& monster);
  // A saveable dragon without a home level but in a level is saved with that level.
  static bool ShouldSaveMonsterToNormalLevelFile(const Monster& monster);

  // --- Queries ---
  // The records whose current level is the level, in their order.
  std::vector<Record> GetMonstersWithCurrentLevel(std::string_view levelId) const;
  const Record* GetMonsterSaveDataWithGUID(std::uint64_t guid) const;
  // Appends to results those of the first numberToGet entries of the attribute's list that pass the
  // predicate (all without one).
  void GetMonstersByAttribute(std::vector<Record>* results, DragonMissionDragonAttribute attribute,
                              const Predicate& predicate, int numberToGet, bool clearResults) const;
  // The same, of dragon definitions only.
  void GetDragonsByAttribute(std::vector<Record>* results, DragonMissionDragonAttribute attribute,
                             const Predicate& predicate, int numberToGet, bool clearResults) const;
  std::optional<Record> GetRandomMonsterOfTypeFromHomeArea(MonsterTypeID type, bool allowMonstersThatAreCarryingSomething,
                                                           const std::vector<std::uint64_t>* exclude) const;
  // Up to limit records at home of the type (any for RANDOM), walked from a random start; none
  // before the record is loaded.
  std::optional<std::vector<Record>> GetRandomMonstersOfTypeFromHomeArea(MonsterTypeID type,
                                                                         bool allowMonstersThatAreCarryingSomething,
                                                                         int limit,
                                                                         const std::vector<std::uint64_t>* exclude) const;
  // The number of owned dragons; none before the record is loaded.
  std::optional<std::int32_t> GetOwnedMonstersCount() const;
  // The attribute lists (dragon missions).
  const std::map<DragonMissionDragonAttribute, std::vector<Record>>& AttributesToMonsters() const {
    return m_attributesToMonsters;
  }

  // --- Sending home ---
  // The summoned dragon goes back to its home level: its record points there and is saved at once,
  // and the dragon shrinks away over k_unSummonTime.
  void UnSummon(Monster& monster);

  // --- Decorative dragons ---
  // A copy of the template without its board logic that wanders between the destinations the
  // function gives and bobs as it flies (friend camps, the dragon house); no save data. None for a
  // template that does not exist or whose bundle is not loaded. The moving root is returned.
  static platform::GameObject* SpawnHeadlessDragon(std::string_view prefabName, const platform::Vector3& position,
                                                   platform::Transform* parent,
                                                   QVWanderer::DestinationFunction getDestination, int zoneId);

 private:
  bool HasDictionary() const { return m_loadedMonstersData != nullptr; }
  void AddMonsterToAttributesLists(const Record& record);
  void AddMonsterToAttributeList(DragonMissionDragonAttribute attribute, const Record& record);
  void RemoveMonsterFromAttributesLists(const Monster& monster);
  // The attributes a record of that chain goes under (Any added as the lists want it).
  static std::vector<DragonMissionDragonAttribute> AttributesOfChain(const std::string& chainKey);

  std::shared_ptr<SaveData_OwnedMonsters> m_loadedMonstersData;
  std::map<DragonMissionDragonAttribute, std::vector<Record>> m_attributesToMonsters;
  SaveNow m_saveNow;
};

}  // namespace ashvale
