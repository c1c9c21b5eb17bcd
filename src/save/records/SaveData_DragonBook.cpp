/*
 * Saves the two breed lists in two forms, a binary one where only position tells them apart and a
 * sync object where keys do; reading either form replaces both lists, unless the binary version is
 * below 1.
 */
#include "save/records/SaveData_DragonBook.h"

#include "save/QVSyncUtils.h"
#include "save/records/QVBinaryReader.h"
#include "save/records/QVBinaryWriter.h"

namespace ashvale {
namespace {

void WriteList(QVBinaryWriter& w, const std::vector<std::string>& list) {
  w.WriteCount(list.size());
  for (const std::string& id : list) w.Write(id);
}

std::vector<std::string> ReadList(QVBinaryReader& r) {
  const std::int32_t count = r.ReadCount(1);
  std::vector<std::string> list;
  list.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) list.push_back(r.ReadString());
  return list;
}

}  // namespace

void SaveData_DragonBook::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  WriteList(w, seenBreeds);
  WriteList(w, discoveredBreeds);
}

void SaveData_DragonBook::Read(QVBinaryReader& r) {
  // A version above 1 is read with the layout of version 1, so a new layout needs its own branch
  // here.
  if (r.ReadInt32() < 1) return;
  // This order must match Write: nothing in the data marks which list is which, so swapping the
  // two calls would turn seen breeds into discovered ones.
  seenBreeds = ReadList(r);
  discoveredBreeds = ReadList(r);
}

QVSyncObject SaveData_DragonBook::Export() const {
  SyncData_DragonBook data;
  data.SetValue(SyncData_DragonBook::SeenBreeds, QVSyncUtils::SerializeList(seenBreeds));
  data.SetValue(SyncData_DragonBook::DiscoveredBreeds, QVSyncUtils::SerializeList(discoveredBreeds));
  return data;
}

void SaveData_DragonBook::Import(const QVSyncObject& syncData) {
  seenBreeds = QVSyncUtils::TryDeserializeList<std::string>(syncData, SyncData_DragonBook::SeenBreeds);
  discoveredBreeds = QVSyncUtils::TryDeserializeList<std::string>(syncData, SyncData_DragonBook::DiscoveredBreeds);
}

}  // namespace ashvale
