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

}  // namespace ashvale
