/*
 * Saves the creature part of an object record in a keyed form and a versioned binary form. The
 * carried object is a complete object record nested inside, held by a flag and an optional that
 * have to agree; loading sets them together, and both writers treat the object as absent unless
 * both say it is there.
 */
#include "board/data/SaveData_Monster.h"

namespace ashvale {

using MonsterKeys = SyncData_Monster::Keys;

QVSyncObject SaveData_Monster::Export() const {
  SyncData_Monster data;
  data.SetValue(MonsterKeys::HomeLevelID, m_homeLevelID);
  data.SetValue(MonsterKeys::CurrentLevelID, m_currentLevelID);
  data.SetValue(MonsterKeys::CarryObject,
                m_exists_carryObject && m_carryObject ? m_carryObject->Export() : QVSyncObject());
  data.SetValue(MonsterKeys::WorkCapacityLeft, m_workCapacityLeft);
  data.SetValue(MonsterKeys::Name, m_name);
  return data;
}

void SaveData_Monster::Import(const QVSyncObject& syncData) {
  m_homeLevelID = syncData.GetString(MonsterKeys::HomeLevelID);
  m_currentLevelID = syncData.GetString(MonsterKeys::CurrentLevelID);
  m_carryObject.reset();
  SyncData_DrawnObject carried;
  if (syncData.TryGetSyncObject(MonsterKeys::CarryObject, carried) && !carried.IsEmpty())
    m_carryObject.emplace(carried);
  // The flag follows from the optional, so after an import the two cannot disagree.
  m_exists_carryObject = m_carryObject.has_value();
  m_workCapacityLeft = syncData.GetInt(MonsterKeys::WorkCapacityLeft);
  m_name = syncData.GetString(MonsterKeys::Name);
}

void SaveData_Monster::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(m_homeLevelID.value_or(std::string()));
  w.Write(m_currentLevelID.value_or(std::string()));
  // Worked out once so that the flag in the stream and the record behind it match: a set flag with
  // no object is written as false, and Read then expects no record.
  const bool carries = m_exists_carryObject && m_carryObject;
  w.Write(carries);
  if (carries) m_carryObject->Write(w);
  w.Write(m_workCapacityLeft);
  w.Write(m_name.value_or(std::string()));
}

void SaveData_Monster::Read(QVBinaryReader& r) {
  *this = SaveData_Monster();
  const std::int32_t v = r.ReadInt32();
  if (v < 1) return;
  m_homeLevelID = r.ReadString();
  m_currentLevelID = r.ReadString();
  m_exists_carryObject = r.ReadBoolean();
  if (m_exists_carryObject) m_carryObject.emplace(r);
  m_workCapacityLeft = r.ReadInt32();
  // Version 1 ends after the work left, so the name keeps its default, a set but empty string.
  if (v > 1) m_name = r.ReadString();
}

bool SaveData_Monster::IsAtHome() const {
  // Both ids start out as equal empty strings, so the check for an empty home keeps a fresh record
  // from counting as at home. An unset current id never equals a set home id.
  return m_homeLevelID && !m_homeLevelID->empty() && m_homeLevelID == m_currentLevelID;
}

void SaveData_Monster::SetHomeAndCurrentIDsToBaseCamp() {
  m_homeLevelID = k_baseCampLevelId;
  m_currentLevelID = k_baseCampLevelId;
}

}  // namespace ashvale
