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

}  // namespace ashvale
