/*
 * Converts the list of egg names to and from a counted binary form and a sync object; both ways of
 * reading replace the whole list.
 */
#include "save/records/SaveData_EggBank.h"

#include "save/QVSyncUtils.h"
#include "save/records/PlayerDataLegacyRecords.h"

namespace ashvale {

void SaveData_EggBank::Write(QVBinaryWriter& w) const {
  // The count goes first because it tells the reader how many names follow.
  w.WriteCount(m_collectedEggs.size());
  for (const std::string& egg : m_collectedEggs) w.Write(egg);
}

void SaveData_EggBank::Read(QVBinaryReader& r) {
  m_collectedEggs = PlayerDataLegacyRecords::ReadStrings(r);
}

QVSyncObject SaveData_EggBank::Export() const {
  SyncData_EggBank data;
  data.SetValue(SyncData_EggBank::CollectedEggs, QVSyncUtils::SerializeList(m_collectedEggs));
  return data;
}

void SaveData_EggBank::Import(const QVSyncObject& syncData) {
  m_collectedEggs = QVSyncUtils::TryDeserializeList<std::string>(syncData, SyncData_EggBank::CollectedEggs);
}

}  // namespace ashvale
