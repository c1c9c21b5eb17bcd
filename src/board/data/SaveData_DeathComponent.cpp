/*
 * Carries one dead-land record between memory and its two stored forms. Import looks values up by
 * key, while Read relies on position alone, so Write and Read must change together. A record
 * exported and imported again compares field by field through operator==.
 */
#include "board/data/SaveData_DeathComponent.h"

namespace ashvale {

QVSyncObject SaveData_DeathComponent::Export() const {
  SyncData_DeathComponent data;
  data.SetValue(SyncData_DeathComponent::DeadLevel, m_deadLevel);
  data.SetValue(SyncData_DeathComponent::HpTarget, m_HP_Target);
  data.SetValue(SyncData_DeathComponent::HpMax, m_maxHP);
  data.SetValue(SyncData_DeathComponent::RevivalPoints, m_revivalPoints);
  data.SetValue(SyncData_DeathComponent::RevivalMultiplier, m_revivalPointsMultiplier);
  return data;
}

void SaveData_DeathComponent::Import(const QVSyncObject& syncData) {
  m_deadLevel = syncData.GetInt(SyncData_DeathComponent::DeadLevel);
  m_HP_Target = syncData.GetInt(SyncData_DeathComponent::HpTarget);
  m_maxHP = syncData.GetInt(SyncData_DeathComponent::HpMax);
  m_revivalPoints = syncData.GetInt(SyncData_DeathComponent::RevivalPoints);
  m_revivalPointsMultiplier = syncData.GetFloat(SyncData_DeathComponent::RevivalMultiplier);
}

void SaveData_DeathComponent::Write(QVBinaryWriter& w) const {
  w.Write(Version);
  w.Write(m_deadLevel);
  w.Write(m_HP_Target);
  w.Write(m_maxHP);
  w.Write(m_revivalPoints);
  w.Write(m_revivalPointsMultiplier);
}

void SaveData_DeathComponent::Read(QVBinaryReader& r) {
  *this = SaveData_DeathComponent();
  // A version below 1, such as 0, ends the read here; the reset above has already put all five
  // fields at their defaults.
  if (r.ReadInt32() < 1) return;
  m_deadLevel = r.ReadInt32();
  m_HP_Target = r.ReadInt32();
  m_maxHP = r.ReadInt32();
  m_revivalPoints = r.ReadInt32();
  m_revivalPointsMultiplier = r.ReadSingle();
}

}  // namespace ashvale
