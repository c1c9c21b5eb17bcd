/*
 * Saves the owned dragons as a map from GUID to full object record. Both loading paths clear the
 * map once they have found data to read, filter out unusable entries by their own checks and pass
 * the rest to AddOwned, which alone inserts and so keeps one record per GUID. The GUID inside the
 * record decides the map key; the keys of the sync form only keep entries apart.
 */
#include "board/data/SaveData_OwnedMonsters.h"

#include <vector>

#include "core/ErrorReporting.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

void ReportError(const std::string& message) {
  platform::EngineLog::LogError(message);
  ErrorReporting::RecordLog(message);
}

}  // namespace

bool SyncData_OwnedMonsters::HasData(const QVSyncObject& syncData) {
  if (syncData.IsEmpty() || !syncData.ContainsKey(Monsters)) return false;
  return !syncData.GetSyncObject(Monsters).IsEmpty();
}

QVSyncObject SaveData_OwnedMonsters::Export() const {
  SyncData_OwnedMonsters data;
  std::vector<std::uint64_t> guids;
  guids.reserve(static_cast<std::size_t>(OwnedMonsters.Count()));
  for (const auto& [guid, record] : OwnedMonsters) guids.push_back(guid);
  // Keys are matched to records by position, so both loops over the map must see the same order;
  // the map must not change between them.
  const std::vector<std::string> keys = SaveData_DrawnObject::SaveKeysByGuid(guids);
  QVSyncObject monsters;
  std::size_t index = 0;
  for (const auto& [guid, record] : OwnedMonsters) monsters.SetValue(keys[index++], record.Export());
  data.SetValue(SyncData_OwnedMonsters::Monsters, monsters);
  return data;
}

void SaveData_OwnedMonsters::Import(const QVSyncObject& syncData) {
  OwnedMonsters.Clear();
  if (!syncData.ContainsKey(SyncData_OwnedMonsters::Monsters)) return;
  const QVSyncObject monsters = syncData.GetSyncObject(SyncData_OwnedMonsters::Monsters);
  for (const SyncData_DrawnObject& entry : monsters.GetUnorderedList<SyncData_DrawnObject>()) {
    if (entry.IsEmpty()) continue;
    // The check works on the raw entry, before a record is built from it, so one bad entry costs
    // only itself and the import goes on.
    if (!SaveData_DrawnObject::ValidateDrawnObjectGuid(entry)) {
      ReportError("Found invalid monster in owned monsters list!");
      continue;
    }
    AddOwned(SaveData_DrawnObject(entry));
  }
}

void SaveData_OwnedMonsters::Write(QVBinaryWriter& w) const {
  w.Write(SaveFormat);
  w.WriteCount(static_cast<std::size_t>(OwnedMonsters.Count()));
  for (const auto& [guid, record] : OwnedMonsters) record.Write(w);
}

void SaveData_OwnedMonsters::Read(QVBinaryReader& r) {
  if (r.ReadInt32() < 1) return;
  OwnedMonsters.Clear();
  const std::int32_t count = r.ReadCount(SaveData_DrawnObject::k_minBinarySize);
  for (std::int32_t i = 0; i < count; ++i) {
    // The record is read in full before it is judged, so that a dropped one still moves the reader
    // on to the start of the next.
    SaveData_DrawnObject record(r);
    if (IsInvalidMonsterData(record, i)) continue;
    AddOwned(std::move(record));
  }
}

bool SaveData_OwnedMonsters::IsInvalidMonsterData(const SaveData_DrawnObject& record, int /*index*/) {
  // An object without a creature part could be a valid board object, but it has no place in this
  // list.
  return !record.m_prefabName || record.m_prefabName->empty() || !record.m_exists_monsterData;
}

void SaveData_OwnedMonsters::AddOwned(SaveData_DrawnObject record) {
  // The GUID is copied out first because the record is moved into the map below.
  const std::uint64_t guid = record.m_guid;
  if (OwnedMonsters.ContainsKey(guid)) {
    ReportError("[OwnedMonsters] Found a second owned monster with guid " + std::to_string(guid) +
                "; keeping the first");
    return;
  }
  OwnedMonsters.Add(guid, std::move(record));
}

}  // namespace ashvale
