/*
 * Turns a board object, with the loot it carries, into a keyed sync object and back. Export relies
 * on existence flags to leave optional parts out, and Import sets the flags again from what it
 * finds, so a part's flag and value must change together. Import parses the GUID through ParseGuid
 * and resolves the template name through FindDefinition, which Definition and IsValid also use.
 * Carried loot makes the code recursive: an object exports its bundle, the bundle exports its
 * object records, and Import rebuilds the same tree.
 */
#include "board/data/SaveData_DrawnObject.h"

#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "board/data/MatchObjectDefinition.h"
#include "core/GlobalsSceneUtils.h"
#include "platform/engine/EngineLog.h"
#include "save/QVSyncUtils.h"
#include "save/SyncData_Timer.h"
#include "save/SyncData_Vector3.h"

namespace ashvale {
namespace {

using Keys = SyncData_DrawnObject::Keys;

// Accepts the whole text as an unsigned 64-bit decimal number, or gives none. from_chars takes no
// sign or leading space, reports a value past 64 bits through ec, and stops at the first foreign
// character: for "12a" it stops at the a, so ptr differs from last. Returning none keeps a bad
// GUID apart from a stored 0.
std::optional<std::uint64_t> ParseGuid(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  std::uint64_t value = 0;
  const char* first = text->data();
  const char* last = first + text->size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

std::shared_ptr<const MatchObjectDefinition> FindDefinition(const std::optional<std::string>& name) {
  if (!name || name->empty()) return nullptr;
  const auto* found = MatchObjectDefinition::Definitions.Find(*name);
  return found ? *found : nullptr;
}

// The nested record under the key, kept as it is; none when absent (or, with emptyIsNone, empty).
std::optional<QVSyncObject> NestedRecord(const QVSyncObject& syncData, int key, bool emptyIsNone = false) {
  QVSyncObject nested;
  if (!syncData.TryGetSyncObject(key, nested)) return std::nullopt;
  if (emptyIsNone && nested.IsEmpty()) return std::nullopt;
  return nested;
}

}  // namespace

QVSyncObject SaveData_DrawnObject::Export() const {
  SyncData_DrawnObject data;
  data.SetValue(Keys::Guid, std::to_string(m_guid));
  data.SetValue(Keys::PrefabName, m_prefabName);
  if (m_exists_position)
    data.SetValue(Keys::Position, SyncData_Vector3::Migrate(GlobalsSceneUtils::InfinityAndNaNCheck(m_position)));
  // One flag covers both tap numbers, and Import derives it from TapsLeft alone, so the pair is
  // written together.
  if (m_exists_tapsLeft) {
    data.SetValue(Keys::TapsLeft, m_tapsLeft);
    data.SetValue(Keys::StartingTaps, m_startingTaps);
  }
  // The flag and the optional are separate public members, so both are tested; a flag without a
  // value writes no key instead of dereferencing an empty optional.
  if (m_exists_tapRechargeTimer && m_tapRechargeTimer)
    data.SetValue(Keys::TapRechargeTimer, SyncData_Timer::Export(*m_tapRechargeTimer));
  data.SetValue(Keys::TapCostPaid, m_onTapCostPaid);
  if (m_hasBeenTapped) data.SetValue(Keys::HasBeenTapped, true);
  if (m_exists_harvestCharges) {
    data.SetValue(Keys::HarvestChargesLeft, m_harvestChargesLeft);
    data.SetValue(Keys::StartingHarvestCharges, m_startingHarvestCharges);
  }
  if (m_exists_deathTimer && m_deathTimerData)
    data.SetValue(Keys::DeathTimer, SyncData_Timer::Export(*m_deathTimerData));
  if (m_exists_constructible && m_constructibleData) data.SetValue(Keys::ConstructibleData, *m_constructibleData);
  if (m_exists_customLootBundle && m_customLootData) data.SetValue(Keys::CustomLootData, m_customLootData->Export());
  if (m_exists_spawnChargesLeft) data.SetValue(Keys::SpawnChargesLeft, m_spawnChargesLeft);
  if (m_exists_objectLabelComponent && m_objectLabelComponent)
    data.SetValue(Keys::ObjectLabel, m_objectLabelComponent->Export());
  if (m_exists_monsterData && m_monsterData) data.SetValue(Keys::MonsterData, *m_monsterData);
  if (m_exists_enemyNexus && m_enemyNexus) data.SetValue(Keys::EnemyNexus, *m_enemyNexus);
  data.SetValue(Keys::Hitpoints, m_hp);
  if (m_exists_dynamicStrength) data.SetValue(Keys::DynamicStrength, m_dynamicStrength);
  if (m_exists_monsterHome && m_monsterHomeComponent) data.SetValue(Keys::MonsterHome, *m_monsterHomeComponent);
  data.SetValue(Keys::IsBeingCarried, m_isBeingCarried);
  data.SetValue(Keys::WasDeadWhenSaved, m_wasDeadWhenSaved);
  if (m_exists_alarmBonus) {
    data.SetValue(Keys::AlarmBonusID, m_alarmBonusId);
    data.SetValue(Keys::AlarmBonusStartTime, std::to_string(m_alarmBonusStartingTime));
  }
  data.SetValue(Keys::WidthInTiles, m_widthInTiles);
  data.SetValue(Keys::HeightInTiles, m_heightInTiles);
  data.SetValue(Keys::RequiresCellPlacement, m_requiresCellPlacement);
  // The presence of this key, not its number, makes Import take IsOriginalObjectInitialized at its
  // stored value.
  data.SetValue(Keys::Version, Format);
  data.SetValue(Keys::IsOriginalObjectInitialized, m_isOriginalObjectInitialized);
  data.SetValue(Keys::ItemSourceType, m_itemSource.Type);
  data.SetValue(Keys::ItemSourceId, m_itemSource.Id);
  data.SetValue(Keys::ItemSourceMerged, m_itemSource.Merged);
  data.SetValue(Keys::LootOrbSource, m_lootOrbSource);
  data.SetValue(Keys::LootLeftToDrop, m_lootLeftToDrop);
  // Import applies the same condition, so a flip without cell placement is dropped on both sides.
  if (m_requiresCellPlacement) data.SetValue(Keys::SpriteFlipped, m_isFlipped);
  data.SetValue(Keys::NewItemFromLootOrb, m_newItemFromLootOrb);
  return data;
}

// Fields are overwritten one by one, with no reset of the whole object, so each optional part is
// cleared or reassigned here. A new optional field needs the same, or a second import into this
// object would keep the old value.
void SaveData_DrawnObject::Import(const QVSyncObject& syncData) {
  const std::optional<std::string> guidText = syncData.GetString(Keys::Guid);
  if (const auto guid = ParseGuid(guidText)) {
    m_guid = *guid;
  } else {
    m_guid = 0;
    platform::EngineLog::LogError("Failed to import DrawnObject guid: '" + guidText.value_or(std::string()) +
                                  "' -- user data is probably corrupted!");
  }
  m_prefabName = syncData.GetString(Keys::PrefabName);
  SetDefFromLoadedPrefabNameIfValid();

  SyncData_Vector3 position;
  m_exists_position = syncData.TryGetSyncObject(Keys::Position, position);
  m_position = m_exists_position ? position.ToVector3() : platform::Vector3{};

  m_exists_tapsLeft = syncData.ContainsKey(Keys::TapsLeft);
  m_tapsLeft = syncData.GetInt(Keys::TapsLeft);
  m_startingTaps = syncData.GetInt(Keys::StartingTaps);
  m_onTapCostPaid = syncData.GetBool(Keys::TapCostPaid);
  m_exists_hasBeenTapped = syncData.ContainsKey(Keys::HasBeenTapped);
  m_hasBeenTapped = m_exists_hasBeenTapped && syncData.GetBool(Keys::HasBeenTapped);

  m_exists_tapRechargeTimer = syncData.ContainsKey(Keys::TapRechargeTimer);
  m_tapRechargeTimer.reset();
  if (m_exists_tapRechargeTimer)
    m_tapRechargeTimer = SyncData_Timer::Import(syncData.GetSyncObject(Keys::TapRechargeTimer));

  m_exists_harvestCharges = syncData.ContainsKey(Keys::HarvestChargesLeft);
  m_harvestChargesLeft = syncData.GetInt(Keys::HarvestChargesLeft);
  m_startingHarvestCharges = syncData.GetInt(Keys::StartingHarvestCharges);

  m_exists_deathTimer = syncData.ContainsKey(Keys::DeathTimer);
  m_deathTimerData.reset();
  if (m_exists_deathTimer) m_deathTimerData = SyncData_Timer::Import(syncData.GetSyncObject(Keys::DeathTimer));

  // Only the build site treats an empty nested object as absent; the creature, nexus and home
  // parts stay present when empty and are exported again as empty objects.
  m_constructibleData = NestedRecord(syncData, Keys::ConstructibleData, /*emptyIsNone=*/true);
  m_exists_constructible = m_constructibleData.has_value();
  m_customLootData.reset();
  if (const auto loot = NestedRecord(syncData, Keys::CustomLootData)) m_customLootData.emplace(*loot);
  m_exists_customLootBundle = m_customLootData.has_value();

  m_exists_spawnChargesLeft = syncData.ContainsKey(Keys::SpawnChargesLeft);
  m_spawnChargesLeft = syncData.GetInt(Keys::SpawnChargesLeft);
  m_exists_dynamicStrength = syncData.ContainsKey(Keys::DynamicStrength);
  m_dynamicStrength = syncData.GetFloat(Keys::DynamicStrength);

  m_objectLabelComponent.reset();
  if (const auto label = NestedRecord(syncData, Keys::ObjectLabel)) m_objectLabelComponent.emplace(*label);
  m_exists_objectLabelComponent = m_objectLabelComponent.has_value();
  m_monsterData = NestedRecord(syncData, Keys::MonsterData);
  m_exists_monsterData = m_monsterData.has_value();
  m_enemyNexus = NestedRecord(syncData, Keys::EnemyNexus);
  m_exists_enemyNexus = m_enemyNexus.has_value();
  m_monsterHomeComponent = NestedRecord(syncData, Keys::MonsterHome);
  m_exists_monsterHome = m_monsterHomeComponent.has_value();

  m_hp = syncData.GetFloat(Keys::Hitpoints);
  m_isBeingCarried = syncData.GetBool(Keys::IsBeingCarried);
  m_wasDeadWhenSaved = syncData.GetBool(Keys::WasDeadWhenSaved);

  m_exists_alarmBonus = syncData.ContainsKey(Keys::AlarmBonusID);
  m_alarmBonusId = m_exists_alarmBonus ? syncData.GetString(Keys::AlarmBonusID) : std::nullopt;
  // A negative start is raised to 0: a stored -5 gives 0, while 5 stays 5. It is read even without
  // an alarm id, but Export writes it only when the id's flag is set.
  const std::int64_t alarmStart = syncData.GetLong(Keys::AlarmBonusStartTime);
  m_alarmBonusStartingTime = alarmStart < 0 ? 0 : alarmStart;

  m_widthInTiles = syncData.GetInt(Keys::WidthInTiles);
  m_heightInTiles = syncData.GetInt(Keys::HeightInTiles);
  m_requiresCellPlacement = syncData.GetBool(Keys::RequiresCellPlacement);
  // Records older than the version key count as initialised whatever key 26 says.
  m_isOriginalObjectInitialized =
      syncData.ContainsKey(Keys::Version) ? syncData.GetBool(Keys::IsOriginalObjectInitialized) : true;

  m_itemSource = ItemSource();
  m_itemSource.Type = static_cast<ItemSource::SourceType>(syncData.GetInt(Keys::ItemSourceType));
  m_itemSource.Id = syncData.GetString(Keys::ItemSourceId);
  m_itemSource.Merged = syncData.GetBool(Keys::ItemSourceMerged);
  m_lootLeftToDrop = syncData.GetInt(Keys::LootLeftToDrop);
  m_lootOrbSource = static_cast<LootOrbSourceID>(syncData.GetInt(Keys::LootOrbSource));
  m_isFlipped = m_requiresCellPlacement && syncData.GetBool(Keys::SpriteFlipped);
  m_newItemFromLootOrb = syncData.GetBool(Keys::NewItemFromLootOrb);
}

// Looks the name up on first use and keeps the result in the mutable cache, so later calls skip
// the table. A miss is not cached: each further call searches and logs again. A cached definition
// is returned without a look at m_prefabName, so a changed name takes effect only after
// SetDefinition or SetDefFromLoadedPrefabNameIfValid replaces the cache.
std::shared_ptr<const MatchObjectDefinition> SaveData_DrawnObject::Definition() const {
  if (_definition) return _definition;
  _definition = FindDefinition(m_prefabName);
  if (!_definition)
    platform::EngineLog::LogError("Couldn't find definition for " + m_prefabName.value_or(std::string()));
  return _definition;
}

// Asks the table and not the cache, so a definition given through SetDefinition does not make an
// unknown name valid. A miss is not logged here.
bool SaveData_DrawnObject::IsValid() const {
  return FindDefinition(m_prefabName) != nullptr;
}

void SaveData_DrawnObject::SetDefFromLoadedPrefabNameIfValid() {
  if (auto found = FindDefinition(m_prefabName)) _definition = std::move(found);
}

bool SaveData_DrawnObject::ValidateDrawnObjectGuid(const QVSyncObject& syncData) {
  if (syncData.IsEmpty()) return true;
  return ParseGuid(syncData.GetString(Keys::Guid)).has_value();
}

// Drops the upper 32 bits, then reads the rest as two's complement: 4294967301 (2^32 + 5) gives
// "5", and 4294967295 gives "-1".
std::string SaveData_DrawnObject::LowGuidKey(std::uint64_t guid) {
  return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(guid)));
}

// Two passes are needed, since a GUID is known to share its low bits only once all have been
// counted. For the GUIDs 5, 4294967301, 7, 7 the low bits 5 and 7 each count twice, so the whole
// GUIDs are used and the keys are "5", "4294967301", "7" and "7.3". The key at an index belongs to
// the GUID at that index.
std::vector<std::string> SaveData_DrawnObject::SaveKeysByGuid(std::span<const std::uint64_t> guids) {
  std::unordered_map<std::uint32_t, int> lowBitsCount;
  for (const std::uint64_t guid : guids) ++lowBitsCount[static_cast<std::uint32_t>(guid)];
  std::vector<std::string> keys;
  keys.reserve(guids.size());
  std::unordered_set<std::string> taken;
  for (std::size_t i = 0; i < guids.size(); ++i) {
    const std::uint64_t guid = guids[i];
    // A whole GUID of 2^31 or more is outside the signed 32-bit keys, and one below shares its text
    // only with its own low-bit key, so whole-GUID keys meet only each other (a repeated GUID).
    std::string key =
        lowBitsCount[static_cast<std::uint32_t>(guid)] > 1 ? std::to_string(guid) : LowGuidKey(guid);
    // The index makes a repeated GUID's text unique, and the dot keeps it apart from the plain
    // numeric keys.
    if (taken.contains(key)) key = std::to_string(guid) + "." + std::to_string(i);
    taken.insert(key);
    keys.push_back(std::move(key));
  }
  return keys;
}

// --- The loot an object carries: object records nested in the object's record -----------------

QVSyncObject SaveData_LootBundle::Export() const {
  SyncData_LootBundle data;
  if (m_lootPrefabNames)
    data.SetValue(SyncData_LootBundle::LootPrefabNames, QVSyncUtils::SerializeList(*m_lootPrefabNames));
  if (m_instanceLoot) {
    QVSyncObject list;
    int index = 0;
    // Indexes run from 0 in list order. A null entry is written as an empty object, so the records
    // after it keep their numbers.
    for (const auto& record : *m_instanceLoot) list.SetValue(index++, record ? record->Export() : QVSyncObject());
    data.SetValue(SyncData_LootBundle::LootInstances, list);
  }
  return data;
}

// Each nested entry goes through the SaveData_DrawnObject constructor, which runs Import and so
// descends into that object's own loot. m_instanceLoot holds a list afterwards even when no
// entries were found.
void SaveData_LootBundle::Import(const QVSyncObject& syncData) {
  m_lootPrefabNames = QVSyncUtils::TryDeserializeList<std::string>(syncData, SyncData_LootBundle::LootPrefabNames);
  InstanceList records;
  for (const SyncData_DrawnObject& entry :
       QVSyncUtils::TryDeserializeSyncObjectList<SyncData_DrawnObject>(syncData, SyncData_LootBundle::LootInstances))
    records.push_back(std::make_shared<SaveData_DrawnObject>(entry));
  m_instanceLoot = std::move(records);
}

}  // namespace ashvale
