/*
 * Saves and restores the list of objects waiting to enter a level, as a keyed sync object or as a
 * counted binary sequence. Each object encodes itself; this code handles the list around it,
 * including the difference between an unset list and an empty one. Both writing forms turn an
 * unset list into an empty one.
 */
#include "board/data/SaveData_BringHome.h"

#include <set>

#include "platform/engine/EngineLog.h"

namespace ashvale {

QVSyncObject SaveData_BringHome::Export() const {
  SyncData_BringHome data;
  QVSyncObject objects;
  if (m_drawnObjectsData) {
    std::set<std::string> used;
    for (std::size_t i = 0; i < m_drawnObjectsData->size(); ++i) {
      const SaveData_DrawnObject& object = (*m_drawnObjectsData)[i];
      std::string key = std::to_string(object.m_guid);
      // With GUID 42 at positions 0 and 3, the first is stored as "42" and the second as "42_3".
      if (!used.insert(key).second) {
        platform::EngineLog::LogWarning("Bring-home save: the GUID " + key + " is carried twice; both are kept");
        key += "_" + std::to_string(i);
        used.insert(key);
      }
      objects.SetValue(key, object.Export());
    }
  }
  data.SetValue(SyncData_BringHome::DrawnObjects, objects);
  return data;
}

void SaveData_BringHome::Import(const QVSyncObject& syncData) {
  // The list is set before the key check, so data without the key gives an empty list, not an
  // unset one.
  m_drawnObjectsData.emplace();
  if (!syncData.ContainsKey(SyncData_BringHome::DrawnObjects)) return;
  for (const SyncData_DrawnObject& record :
       syncData.GetSyncObject(SyncData_BringHome::DrawnObjects).GetUnorderedList<SyncData_DrawnObject>()) {
    if (record.IsEmpty()) continue;
    m_drawnObjectsData->emplace_back(record);
  }
}

void SaveData_BringHome::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  const std::size_t count = m_drawnObjectsData ? m_drawnObjectsData->size() : 0;
  w.WriteCount(count);
  for (std::size_t i = 0; i < count; ++i) (*m_drawnObjectsData)[i].Write(w);
}

void SaveData_BringHome::Read(QVBinaryReader& r) {
  *this = SaveData_BringHome();
  // Returning before the emplace below is what keeps the list unset.
  if (r.ReadInt32() < 1) return;
  const std::int32_t count = r.ReadCount(SaveData_DrawnObject::k_minBinarySize);
  m_drawnObjectsData.emplace();
  m_drawnObjectsData->reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) m_drawnObjectsData->emplace_back(r);
}

}  // namespace ashvale
