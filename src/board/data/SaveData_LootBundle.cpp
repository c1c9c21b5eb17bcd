/*
 * Stores a loot bundle's pending template names and its whole object records, either as two keyed
 * lists or as a versioned stream. Each object record converts itself; this code only handles the
 * lists around them, and the two forms treat null records differently.
 */
#include "board/data/SaveData_LootBundle.h"

#include "board/data/SaveData_DrawnObject.h"
#include "save/QVSyncUtils.h"

namespace ashvale {

QVSyncObject SaveData_LootBundle::Export() const {
  SyncData_LootBundle data;
  if (m_lootPrefabNames)
    data.SetValue(SyncData_LootBundle::LootPrefabNames, QVSyncUtils::SerializeList(*m_lootPrefabNames));
  if (m_instanceLoot) {
    QVSyncObject list;
    int index = 0;
    // A null record still takes its index, as an empty object, so the keys run without gaps and
    // later records keep their positions.
    for (const auto& record : *m_instanceLoot) list.SetValue(index++, record ? record->Export() : QVSyncObject());
    data.SetValue(SyncData_LootBundle::LootInstances, list);
  }
  return data;
}

void SaveData_LootBundle::Import(const QVSyncObject& syncData) {
  m_lootPrefabNames = QVSyncUtils::TryDeserializeList<std::string>(syncData, SyncData_LootBundle::LootPrefabNames);
  InstanceList records;
  for (const SyncData_DrawnObject& entry :
       QVSyncUtils::TryDeserializeSyncObjectList<SyncData_DrawnObject>(syncData, SyncData_LootBundle::LootInstances))
    records.push_back(std::make_shared<SaveData_DrawnObject>(entry));
  m_instanceLoot = std::move(records);
}

void SaveData_LootBundle::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(m_lootPrefabNames.value_or(std::vector<std::string>()));
  // The stream has no place for a null record, so the count covers only the records written below;
  // a list of three with one null gives 2. Both loops must skip the same entries or Read would
  // lose its place.
  std::size_t count = 0;
  if (m_instanceLoot)
    for (const auto& record : *m_instanceLoot) count += record ? 1 : 0;
  w.WriteCount(count);
  if (m_instanceLoot)
    for (const auto& record : *m_instanceLoot)
      if (record) record->Write(w);
}

void SaveData_LootBundle::Read(QVBinaryReader& r) {
  m_lootPrefabNames.reset();
  m_instanceLoot = InstanceList();
  const std::int32_t v = r.ReadInt32();
  if (v < 1) return;
  m_lootPrefabNames = r.ReadList<std::string>();
  if (v < 2) return;
  const std::int32_t count = r.ReadCount(SaveData_DrawnObject::k_minBinarySize);
  for (std::int32_t i = 0; i < count; ++i) m_instanceLoot->push_back(std::make_shared<SaveData_DrawnObject>(r));
}

}  // namespace ashvale
