// The legacy binary form of the object record and of the loot it carries. The kept parts (build
// site, creature, enemy nexus, dragon home) are written in their own records' binary forms, and a
// creature's record nests an object record again, so this form sits above all of those records.

#include <string>

#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_Constructible.h"
#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SaveData_EnemyNexus.h"
#include "board/data/SaveData_LootBundle.h"
#include "board/data/SaveData_Monster.h"
#include "board/data/SaveData_MonsterHome.h"
#include "board/data/SpawnBehaviorDefinition.h"
#include "core/GlobalsSceneUtils.h"
#include "save/records/SmallRecordsBinary.h"

namespace ashvale {
namespace {

// Counts how deep legacy binary records are nested on this thread while one is read.
class BinaryNestingGuard {
 public:
  // Refuses the 65th nested level: with 64 guards alive the increment gives 65, which is over the
  // limit. The count is taken back before the throw because no destructor runs for an object whose
  // constructor threw; without that, the thread would stay one level short for later reads.
  BinaryNestingGuard() {
    if (++s_depth > SaveData_DrawnObject::k_maxBinaryNesting) {
      --s_depth;
      throw QVBinaryException(
          QVBinaryErrorCode::TooDeep,
          "Drawn objects nested deeper than " + std::to_string(SaveData_DrawnObject::k_maxBinaryNesting) + " levels.");
    }
  }
  // Runs on a normal return and also when a read throws, so the depth falls back as the stack
  // unwinds.
  ~BinaryNestingGuard() { --s_depth; }
  BinaryNestingGuard(const BinaryNestingGuard&) = delete;
  BinaryNestingGuard& operator=(const BinaryNestingGuard&) = delete;

 private:
  static thread_local int s_depth;
};

thread_local int BinaryNestingGuard::s_depth = 0;

// A nested part kept as its record's sync object, written in that record's binary form.
template <class Record>
void WriteKeptPart(QVBinaryWriter& w, bool exists, const std::optional<QVSyncObject>& part) {
  // The flag is written from what is really there: an existence flag set without a part goes out
  // as false, so Read does not look for a record that was never written.
  const bool written = exists && part.has_value();
  w.Write(written);
  if (written) Record(*part).Write(w);
}

// A nested part read in its record's binary form and kept as that record's sync object.
template <class Record>
bool ReadKeptPart(QVBinaryReader& r, std::optional<QVSyncObject>& part) {
  part.reset();
  if (!r.ReadBoolean()) return false;
  // The typed record lives only for this statement: it consumes its own bytes, then is exported to
  // the same kind of sync object that Import keeps.
  part = Record(r).Export();
  return true;
}

}  // namespace

// Values go out without keys, so Read finds each one by order alone, and a field added here needs
// a version check there. The tapped flag, the loot left to drop, the loot orb source, the flip and
// the new-item flag have no place in this form and come back as defaults.
void SaveData_DrawnObject::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(m_guid);
  w.Write(m_prefabName.value_or(std::string()));
  w.Write(m_exists_position);
  if (m_exists_position) w.Write(GlobalsSceneUtils::InfinityAndNaNCheck(m_position));
  w.Write(m_exists_tapsLeft);
  if (m_exists_tapsLeft) {
    w.Write(m_tapsLeft);
    w.Write(m_startingTaps);
  }
  const bool rechargeTimer = m_exists_tapRechargeTimer && m_tapRechargeTimer.has_value();
  w.Write(rechargeTimer);
  if (rechargeTimer) WriteBinary(w, *m_tapRechargeTimer);
  w.Write(m_onTapCostPaid);
  w.Write(m_exists_harvestCharges);
  if (m_exists_harvestCharges) {
    w.Write(m_harvestChargesLeft);
    w.Write(m_startingHarvestCharges);
  }
  const bool deathTimer = m_exists_deathTimer && m_deathTimerData.has_value();
  w.Write(deathTimer);
  if (deathTimer) WriteBinary(w, *m_deathTimerData);
  WriteKeptPart<SaveData_Constructible>(w, m_exists_constructible, m_constructibleData);
  const bool loot = m_exists_customLootBundle && m_customLootData.has_value();
  w.Write(loot);
  if (loot) m_customLootData->Write(w);
  // Charges that Read took from the definition leave this flag unset, so they are not written, and
  // a later read asks the definition again.
  w.Write(m_exists_spawnChargesLeft);
  if (m_exists_spawnChargesLeft) w.Write(m_spawnChargesLeft);
  const bool label = m_exists_objectLabelComponent && m_objectLabelComponent.has_value();
  w.Write(label);
  if (label) m_objectLabelComponent->Write(w);
  WriteKeptPart<SaveData_Monster>(w, m_exists_monsterData, m_monsterData);
  WriteKeptPart<SaveData_EnemyNexus>(w, m_exists_enemyNexus, m_enemyNexus);
  w.Write(m_hp);
  w.Write(m_exists_dynamicStrength);
  if (m_exists_dynamicStrength) w.Write(m_dynamicStrength);
  WriteKeptPart<SaveData_MonsterHome>(w, m_exists_monsterHome, m_monsterHomeComponent);
  w.Write(m_isBeingCarried);
  w.Write(m_wasDeadWhenSaved);
  w.Write(m_exists_alarmBonus);
  if (m_exists_alarmBonus) {
    w.Write(m_alarmBonusId.value_or(std::string()));
    w.Write(m_alarmBonusStartingTime);
  }
  w.Write(m_widthInTiles);
  w.Write(m_heightInTiles);
  w.Write(m_requiresCellPlacement);
  w.Write(m_isOriginalObjectInitialized);
  w.Write(static_cast<std::int32_t>(m_itemSource.Type));
  w.Write(m_itemSource.Id.value_or(std::string()));
  w.Write(m_itemSource.Merged);
}

void SaveData_DrawnObject::Read(QVBinaryReader& r) {
  // Named so that it lives until Read returns; an unnamed temporary would end with this statement.
  // It comes first so that a record nested too deep is refused before its bytes are consumed.
  const BinaryNestingGuard nesting;
  *this = SaveData_DrawnObject();
  const std::int32_t v = r.ReadInt32();
  m_guid = r.ReadUInt64();
  m_prefabName = r.ReadString();
  // Must precede the spawn charges below, whose fallback asks _definition for the full count. The
  // reset above emptied the cache, so an unknown name leaves it null and absent charges stay 0.
  SetDefFromLoadedPrefabNameIfValid();

  m_exists_position = r.ReadBoolean();
  if (m_exists_position) m_position = GlobalsSceneUtils::InfinityAndNaNCheck(r.ReadVector3());
  m_exists_tapsLeft = r.ReadBoolean();
  if (m_exists_tapsLeft) {
    m_tapsLeft = r.ReadInt32();
    m_startingTaps = r.ReadInt32();
  }
  m_exists_tapRechargeTimer = r.ReadBoolean();
  if (m_exists_tapRechargeTimer) ReadBinary(r, m_tapRechargeTimer.emplace());
  m_onTapCostPaid = r.ReadBoolean();
  m_exists_harvestCharges = r.ReadBoolean();
  if (m_exists_harvestCharges) {
    m_harvestChargesLeft = r.ReadInt32();
    m_startingHarvestCharges = r.ReadInt32();
  }
  m_exists_deathTimer = r.ReadBoolean();
  if (m_exists_deathTimer) ReadBinary(r, m_deathTimerData.emplace());
  m_exists_constructible = ReadKeptPart<SaveData_Constructible>(r, m_constructibleData);
  m_exists_customLootBundle = r.ReadBoolean();
  if (m_exists_customLootBundle) m_customLootData.emplace(r);
  m_exists_spawnChargesLeft = r.ReadBoolean();
  if (m_exists_spawnChargesLeft) {
    m_spawnChargesLeft = r.ReadInt32();
  } else if (_definition && _definition->SpawnDefinition && !_definition->SpawnDefinition->HasInfiniteSpawns()) {
    // Older records of a finite spawner carried no charges: it starts with the full count. The flag
    // stays unset, so the record exports as it was read.
    m_spawnChargesLeft = _definition->SpawnDefinition->SpawnCycleCharges;
    m_spawnChargesFromDefinition = true;
  }
  m_exists_objectLabelComponent = r.ReadBoolean();
  if (m_exists_objectLabelComponent) m_objectLabelComponent.emplace(r);
  m_exists_monsterData = ReadKeptPart<SaveData_Monster>(r, m_monsterData);
  // The oldest records carried a list of texts here that nothing reads any more.
  if (v <= 2 && r.ReadBoolean()) (void)r.ReadList<std::string>();
  m_exists_enemyNexus = ReadKeptPart<SaveData_EnemyNexus>(r, m_enemyNexus);
  m_hp = r.ReadSingle();
  m_exists_dynamicStrength = r.ReadBoolean();
  if (m_exists_dynamicStrength) m_dynamicStrength = r.ReadSingle();
  m_exists_monsterHome = ReadKeptPart<SaveData_MonsterHome>(r, m_monsterHomeComponent);
  m_isBeingCarried = r.ReadBoolean();
  // From here the version decides how much follows. A version 3 record ends after this flag;
  // reading on would consume bytes that belong to whatever comes after the record.
  if (v > 1) m_wasDeadWhenSaved = r.ReadBoolean();
  if (v > 3) {
    m_exists_alarmBonus = r.ReadBoolean();
    if (m_exists_alarmBonus) {
      m_alarmBonusId = r.ReadString();
      m_alarmBonusStartingTime = r.ReadInt64();
    }
  }
  if (v > 4) {
    m_widthInTiles = r.ReadInt32();
    m_heightInTiles = r.ReadInt32();
    m_requiresCellPlacement = r.ReadBoolean();
  }
  if (v > 5) m_isOriginalObjectInitialized = r.ReadBoolean();
  if (v > 6) {
    m_itemSource.Type = static_cast<ItemSource::SourceType>(r.ReadInt32());
    m_itemSource.Id = r.ReadString();
    m_itemSource.Merged = r.ReadBoolean();
  }
}

void SaveData_LootBundle::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(m_lootPrefabNames.value_or(std::vector<std::string>()));
  // This form skips null entries, so the count must leave them out too: three entries with one
  // null write the count 2 and two records. Counting the null would make Read expect a third
  // record.
  std::size_t count = 0;
  if (m_instanceLoot)
    for (const auto& record : *m_instanceLoot) count += record ? 1 : 0;
  w.WriteCount(count);
  if (m_instanceLoot)
    for (const auto& record : *m_instanceLoot)
      if (record) record->Write(w);
}

// Starts from no names and an empty list, and the version decides how far it goes: below 1 nothing
// more is read, version 1 brings the names, and version 2 adds the object records.
void SaveData_LootBundle::Read(QVBinaryReader& r) {
  m_lootPrefabNames.reset();
  m_instanceLoot = InstanceList();
  const std::int32_t v = r.ReadInt32();
  if (v < 1) return;
  m_lootPrefabNames = r.ReadList<std::string>();
  if (v < 2) return;
  // The minimum of 33 bytes matches an empty version 0 record with one byte for each flag and for
  // the empty name: 4 for the version, 8 for the GUID, 1 for the name, 4 for the hit points and 16
  // flags.
  const std::int32_t count = r.ReadCount(SaveData_DrawnObject::k_minBinarySize);
  for (std::int32_t i = 0; i < count; ++i) m_instanceLoot->push_back(std::make_shared<SaveData_DrawnObject>(r));
}

}  // namespace ashvale
