/*
 * Keeps one save record per owned dragon, keyed by guid, beside an index that lists copies of
 * those records per mission attribute, strongest first. Init has to run before the records can be
 * used, and RebuildDragonAttributesCache then fills the index, which adding or removing a record
 * updates in turn. Live dragons reach the records through UpdateMonsterData, which adds,
 * overwrites or removes as the dragon's state demands. UnSummon turns a single record homeward and
 * saves it before the dragon starts to vanish.
 */
#include "game/creatures/OwnedMonsterManager.h"

#include <algorithm>
#include <utility>

#include "board/Board.h"
#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_Monster.h"
#include "core/EnumUtils.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterServices.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

using platform::EngineLog;

constexpr const char* kLogPrefix = "[OwnedMonsters] ";
constexpr const char* kUnSummonParticles = "ParticleRoot_UnSummon";
constexpr const char* kUnSummonSound = "SFX_UnSummonDragon";
constexpr const char* kReturningToCampTerm = "Script/Info_ReturningToCamp";

// Both the exists flag and the value must be set for a monster part to count. The result is a
// separate object: changing it leaves the record alone until it is exported back, as UnSummon
// does.
std::optional<SaveData_Monster> MonsterPartOf(const SaveData_DrawnObject& record) {
  if (!record.m_exists_monsterData || !record.m_monsterData) return std::nullopt;
  return SaveData_Monster(*record.m_monsterData);
}

// The definition's name wins over the saved one; a record with neither gives an empty string, so
// the log lines that use it still work.
std::string PrefabNameOf(const SaveData_DrawnObject& record) {
  if (const auto definition = record.Definition()) return definition->PrefabName;
  return record.m_prefabName.value_or(std::string());
}

// A record without a definition or without dragon power counts as 0, which places it behind the
// entries with positive power.
std::int32_t PowerOf(const SaveData_DrawnObject& record) {
  const auto definition = record.Definition();
  return definition && definition->HasDragonPower() ? definition->DragonPower : 0;
}

// A null list excludes nobody.
bool Excluded(const std::vector<std::uint64_t>* exclude, std::uint64_t guid) {
  return exclude != nullptr && std::find(exclude->begin(), exclude->end(), guid) != exclude->end();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Loading and saving

void OwnedMonsterManager::Init(std::shared_ptr<SaveData_OwnedMonsters> data) {
  // Only reported: the new data still replaces the old below.
  if (m_loadedMonstersData)
    EngineLog::LogError(std::string(kLogPrefix) +
                        "Initializing OwnedMonsters when we already have loaded owned monsters data!");
  // An empty record stands in for missing data, so m_loadedMonstersData is non-null after every
  // Init and the other methods can take null to mean "not initialised".
  if (!data) {
    const std::string warning =
        std::string(kLogPrefix) + "Initialized OwnedMonsters with null data. This should only happen for a new user.";
    EngineLog::LogWarning(warning);
    ErrorReporting::RecordLog(warning);
    data = std::make_shared<SaveData_OwnedMonsters>();
  }
  m_loadedMonstersData = std::move(data);
  // The lists still hold copies from the previous data. They are not refilled here, because that
  // needs the breed table; RebuildDragonAttributesCache does it.
  m_attributesToMonsters.clear();
  EngineLog::Log(std::string(kLogPrefix) + "loaded " + std::to_string(m_loadedMonstersData->OwnedMonsters.Count()) +
                 " owned dragons");
}

// Reports the missing data but still returns the null pointer, so the caller has to check it.
std::shared_ptr<SaveData_OwnedMonsters> OwnedMonsterManager::GetSaveData() const {
  if (!m_loadedMonstersData) {
    const std::string message =
        std::string(kLogPrefix) + "Tried to get save data from OwnedMonsters, but loaded monster data is null!";
    EngineLog::LogError(message);
    ErrorReporting::RecordException("NullOwnedMonsters", message);
  }
  return m_loadedMonstersData;
}

void OwnedMonsterManager::RebuildDragonAttributesCache() {
  if (!m_loadedMonstersData) {
    EngineLog::LogError(std::string(kLogPrefix) + "Tried to build dragon attributes cache before initializing!");
    return;
  }
  m_attributesToMonsters.clear();
  // Each record finds its own place by power, so the order of this walk decides only between
  // dragons of equal power.
  for (const auto& [guid, record] : m_loadedMonstersData->OwnedMonsters) AddMonsterToAttributesLists(record);
}

// ---------------------------------------------------------------------------------------------
// Keeping the records

void OwnedMonsterManager::TryAddMonster(std::uint64_t guid, const Record& record) {
  if (!m_loadedMonstersData) {
    EngineLog::LogError(std::string(kLogPrefix) + "Tried to add monster before initializing: " + PrefabNameOf(record));
    return;
  }
  // An existing record is left as it is, and its attribute entries too. A caller that wants to
  // overwrite has to call Set as well, as UpdateMonsterData does.
  if (m_loadedMonstersData->OwnedMonsters.ContainsKey(guid)) return;
  m_loadedMonstersData->OwnedMonsters.Add(guid, record);
  AddMonsterToAttributesLists(record);
}

void OwnedMonsterManager::TryRemoveMonster(const Monster& monster) {
  if (!m_loadedMonstersData) {
    const MatchObjectDefinition* definition = monster.Definition();
    EngineLog::LogError(std::string(kLogPrefix) + "Tried to remove monster before initializing: " +
                        (definition ? definition->PrefabName : std::string()));
    return;
  }
  // The attribute lists are searched only if a record was really removed; a dragon that was never
  // owned ends here.
  if (!m_loadedMonstersData->OwnedMonsters.Remove(monster.GUID())) return;
  RemoveMonsterFromAttributesLists(monster);
}

void OwnedMonsterManager::UpdateMonsterData(const Monster& monster) {
  if (!m_loadedMonstersData) {
    EngineLog::LogError(std::string(kLogPrefix) + "Tried to update monster before initializing: " +
                        monster.gameObject().Name());
    return;
  }
  // This test comes first so that a dragon that has lost its home level, or should no longer be
  // saved, drops out instead of being written again.
  if (!MonsterBelongsInOwnedList(monster)) {
    TryRemoveMonster(monster);
    return;
  }
  const Record record = monster.GetSaveDataObject();
  // Two steps for two cases: TryAddMonster enters a new dragon in the records and the attribute
  // lists but ignores a known one, and Set then overwrites the known one's record. With Set alone
  // a new dragon would be missing from the attribute lists.
  TryAddMonster(monster.GUID(), record);
  m_loadedMonstersData->OwnedMonsters.Set(monster.GUID(), record);
}

void OwnedMonsterManager::UpdateAllOwnedMonsterDataFromCurrentLevel() {
  // A copy: nothing here changes the registry, but a handle may have gone.
  const std::vector<platform::Handle<Monster>> monsters = Monster::Monsters();
  for (const platform::Handle<Monster>& handle : monsters)
    if (const Monster* monster = handle.Get()) UpdateMonsterData(*monster);
}

bool OwnedMonsterManager::MonsterBelongsInOwnedList(const Monster& monster) {
  return monster.ShouldSave() && !monster.m_homeLevelID.empty();
}

// Never true together with MonsterBelongsInOwnedList, since one needs an empty home level and the
// other a filled one; a dragon is thus not saved in both places. A saveable dragon with neither a
// home nor a current level passes neither test.
bool OwnedMonsterManager::ShouldSaveMonsterToNormalLevelFile(const Monster& monster) {
  return monster.ShouldSave() && monster.m_homeLevelID.empty() && !monster.m_currentLevelID.empty();
}

// ---------------------------------------------------------------------------------------------
// Attribute lists

std::vector<DragonMissionDragonAttribute> OwnedMonsterManager::AttributesOfChain(const std::string& chainKey) {
  std::vector<DragonMissionDragonAttribute> attributes;
  // An empty key, a breed table not yet loaded and an unknown chain all give no attributes, so
  // such a dragon appears in no list.
  if (chainKey.empty() || !DragonBreedTable::ChainIdToBreed) return attributes;
  const auto found = DragonBreedTable::ChainIdToBreed->find(chainKey);
  if (found == DragonBreedTable::ChainIdToBreed->end()) return attributes;
  const std::vector<DragonMissionDragonAttribute>& listed = found->second.attributes;
  bool hasAny = false;
  bool hasOther = false;
  for (const DragonMissionDragonAttribute attribute : listed) {
    if (attribute == DragonMissionDragonAttribute::Unset) continue;
    attributes.push_back(attribute);
    if (attribute == DragonMissionDragonAttribute::Any)
      hasAny = true;
    else
      hasOther = true;
  }
  // Any is added once when the breed names something else but not Any itself. A breed listing
  // Unset and one real attribute yields that attribute and Any; one listing only Unset yields
  // nothing, not even Any.
  if (hasOther && !hasAny) attributes.push_back(DragonMissionDragonAttribute::Any);
  return attributes;
}

void OwnedMonsterManager::AddMonsterToAttributesLists(const Record& record) {
  const auto definition = record.Definition();
  if (!definition) return;
  for (const DragonMissionDragonAttribute attribute : AttributesOfChain(definition->m_locKey_Chain))
    AddMonsterToAttributeList(attribute, record);
}

void OwnedMonsterManager::AddMonsterToAttributeList(DragonMissionDragonAttribute attribute, const Record& record) {
  std::vector<Record>& list = m_attributesToMonsters[attribute];
  if (list.capacity() < k_attributeListCapacity) list.reserve(k_attributeListCapacity);
  const auto sameGuid = [&record](const Record& entry) { return entry.m_guid == record.m_guid; };
  // One entry per guid in each list, so an attribute named twice by a breed does no harm.
  if (std::any_of(list.begin(), list.end(), sameGuid)) return;
  const std::int32_t power = record.Definition() ? record.Definition()->DragonPower : 0;
  // Inserting before the first weaker entry keeps the list in descending order and puts a newcomer
  // behind its equals. With powers 9, 5, 2 a new 5 goes before the 2, giving 9, 5, 5, 2.
  const auto weaker = std::find_if(list.begin(), list.end(), [power](const Record& entry) { return PowerOf(entry) < power; });
  list.insert(weaker, record);
}

void OwnedMonsterManager::RemoveMonsterFromAttributesLists(const Monster& monster) {
  const MatchObjectDefinition* definition = monster.Definition();
  if (!definition) return;
  const std::uint64_t guid = monster.GUID();
  // The lists to search come from the same chain lookup that filled them, which saves going
  // through every list.
  for (const DragonMissionDragonAttribute attribute : AttributesOfChain(definition->m_locKey_Chain)) {
    const auto found = m_attributesToMonsters.find(attribute);
    if (found == m_attributesToMonsters.end()) continue;
    std::erase_if(found->second, [guid](const Record& entry) { return entry.m_guid == guid; });
  }
}

void OwnedMonsterManager::GetMonstersByAttribute(std::vector<Record>* results, DragonMissionDragonAttribute attribute,
                                                 const Predicate& predicate, int numberToGet, bool clearResults) const {
  // Returns before the clear, so asking for 0 leaves earlier results in place even when
  // clearResults is set.
  if (numberToGet == 0 || results == nullptr) return;
  if (clearResults) results->clear();
  const auto found = m_attributesToMonsters.find(attribute);
  if (found == m_attributesToMonsters.end()) return;
  const std::vector<Record>& list = found->second;
  // The number limits the entries looked at, not the matches: with 3 asked for and only entries 0
  // and 5 passing the predicate, just entry 0 is returned. The sign is tested before the cast
  // because a negative int would turn into a huge size_t and take in the whole list.
  const std::size_t examined = numberToGet < 0 ? 0 : std::min(list.size(), static_cast<std::size_t>(numberToGet));
  for (std::size_t i = 0; i < examined; ++i)
    if (!predicate || predicate(list[i])) results->push_back(list[i]);
}

void OwnedMonsterManager::GetDragonsByAttribute(std::vector<Record>* results, DragonMissionDragonAttribute attribute,
                                                const Predicate& predicate, int numberToGet, bool clearResults) const {
  // The dragon test is wrapped around the caller's predicate, so entries that are not dragons
  // still use up part of numberToGet.
  GetMonstersByAttribute(
      results, attribute,
      [&predicate](const Record& record) {
        const auto definition = record.Definition();
        return definition && definition->IsADragon() && (!predicate || predicate(record));
      },
      numberToGet, clearResults);
}

// ---------------------------------------------------------------------------------------------
// Queries

std::vector<OwnedMonsterManager::Record> OwnedMonsterManager::GetMonstersWithCurrentLevel(std::string_view levelId) const {
  std::vector<Record> records;
  if (!m_loadedMonstersData) {
    EngineLog::LogError(std::string(kLogPrefix) + "Tried to get monster before initializing: " + std::string(levelId));
    return records;
  }
  for (const auto& [guid, record] : m_loadedMonstersData->OwnedMonsters) {
    const std::optional<SaveData_Monster> monster = MonsterPartOf(record);
    // A record with no current level matches nothing, not even an empty levelId.
    if (monster && monster->m_currentLevelID && *monster->m_currentLevelID == levelId) records.push_back(record);
  }
  return records;
}

// Points at the stored record, not a copy, so don't keep it across calls that add, remove or
// replace records. Null before Init or for an unknown guid.
const OwnedMonsterManager::Record* OwnedMonsterManager::GetMonsterSaveDataWithGUID(std::uint64_t guid) const {
  return m_loadedMonstersData ? m_loadedMonstersData->OwnedMonsters.Find(guid) : nullptr;
}

std::optional<OwnedMonsterManager::Record> OwnedMonsterManager::GetRandomMonsterOfTypeFromHomeArea(
    MonsterTypeID type, bool allowMonstersThatAreCarryingSomething, const std::vector<std::uint64_t>* exclude) const {
  const std::optional<std::vector<Record>> found =
      GetRandomMonstersOfTypeFromHomeArea(type, allowMonstersThatAreCarryingSomething, 1, exclude);
  // Not loaded and nothing suitable both come out as none here; the plural version tells them
  // apart.
  if (!found || found->empty()) return std::nullopt;
  return found->front();
}

std::optional<std::vector<OwnedMonsterManager::Record>> OwnedMonsterManager::GetRandomMonstersOfTypeFromHomeArea(
    MonsterTypeID type, bool allowMonstersThatAreCarryingSomething, int limit,
    const std::vector<std::uint64_t>* exclude) const {
  if (!m_loadedMonstersData) {
    EngineLog::LogError(std::string(kLogPrefix) + "Tried to get monster from home area before initializing: " +
                        EnumUtils::ToString<MonsterTypeID>(type).value_or(std::string()));
    return std::nullopt;
  }
  std::vector<const Record*> candidates;
  for (const auto& [guid, record] : m_loadedMonstersData->OwnedMonsters)
    if (!Excluded(exclude, guid)) candidates.push_back(&record);
  std::vector<Record> picked;
  const std::size_t n = candidates.size();
  if (n == 0 || limit <= 0) return picked;
  const std::size_t start = static_cast<std::size_t>(Globals::RandomInt(0, static_cast<std::int32_t>(n) - 1));
  // Walks the candidates once round the ring from the random start: with 5 candidates and start 3
  // the order is 3, 4, 0, 1, 2. No record is picked twice, and the loop ends after n steps even if
  // fewer than limit fit. Several picks follow the stored order from that start and are not drawn
  // independently.
  for (std::size_t step = 0; step < n && static_cast<int>(picked.size()) < limit; ++step) {
    const Record& record = *candidates[(start + step) % n];
    const std::optional<SaveData_Monster> monster = MonsterPartOf(record);
    if (!monster || !monster->IsAtHome()) continue;
    // The type is not taken from the record but from the definition its prefab name leads to; a
    // record whose name leads to no monster definition is passed over.
    const auto found = record.m_prefabName ? MatchObjectDefinition::Definitions.Find(*record.m_prefabName) : nullptr;
    const MonsterDefinition* definition = found && *found ? (*found)->AsMonsterDef() : nullptr;
    if (definition == nullptr) continue;
    if (type != MonsterTypeID::RANDOM && definition->MonsterType != type) continue;
    if (monster->m_exists_carryObject && !allowMonstersThatAreCarryingSomething) continue;
    picked.push_back(record);
  }
  return picked;
}

std::optional<std::int32_t> OwnedMonsterManager::GetOwnedMonstersCount() const {
  if (!m_loadedMonstersData) return std::nullopt;
  return m_loadedMonstersData->OwnedMonsters.Count();
}

// ---------------------------------------------------------------------------------------------
// Sending home

void OwnedMonsterManager::UnSummon(Monster& monster) {
  if (!m_loadedMonstersData) {
    EngineLog::LogError(std::string(kLogPrefix) + "Tried to unsummon monster before initializing");
    return;
  }
  // Set on the live dragon first, so that a record made from it below already points home.
  monster.m_currentLevelID = monster.m_homeLevelID;
  Record* record = m_loadedMonstersData->OwnedMonsters.Find(monster.GUID());
  if (record == nullptr) {
    // The register missed this dragon: it is recorded now, pointing home, so it is not lost.
    EngineLog::LogError(std::string(kLogPrefix) + "Unsummoned a monster without an owned record: " +
                        monster.GetUniqueName());
    if (MonsterBelongsInOwnedList(monster)) TryAddMonster(monster.GUID(), monster.GetSaveDataObject());
    record = m_loadedMonstersData->OwnedMonsters.Find(monster.GUID());
  }
  if (record != nullptr) {
    // A record without a monster part gets a fresh one. The flag and the value are written
    // together because MonsterPartOf ignores one without the other.
    SaveData_Monster part = MonsterPartOf(*record).value_or(SaveData_Monster());
    part.m_currentLevelID = monster.m_homeLevelID;
    record->m_exists_monsterData = true;
    record->m_monsterData = part.Export();
  }
  // Saved before the dragon starts to die, so the stored record already has it at home whatever
  // follows. The callback is optional, and calling an empty std::function would throw.
  if (m_saveNow) m_saveNow(m_loadedMonstersData);

  MonsterServices& services = monster.Creatures();
  const platform::Vector3 at = monster.Root().transform().position();
  (void)BoardPrefabs::CreateFromPrefabAt(kUnSummonParticles, at);
  services.PlaySoundAt(kUnSummonSound, at);
  services.ShowGreenInfoText(monster, services.LocalisedTerm(kReturningToCampTerm));
  DrawnObject::CreateMatchParticlesFor(monster);
  // If the timed death is refused the dragon is destroyed at once, so it does not stay in the
  // level while its record says home.
  if (!monster.TrySetToSetToDying(DeathReasonID::UnSummoned, Instakill::No, k_unSummonTime))
    monster.DestroyDrawnObject(DeathReasonID::UnSummoned);
}

platform::GameObject* OwnedMonsterManager::SpawnHeadlessDragon(std::string_view prefabName,
                                                                const platform::Vector3& position,
                                                                platform::Transform* parent,
                                                                QVWanderer::DestinationFunction getDestination,
                                                                int zoneId) {
  // The namespace is needed: the bare name would find this method and call it again without end.
  return ashvale::SpawnHeadlessDragon(prefabName, position, parent, std::move(getDestination), zoneId);
}

}  // namespace ashvale
