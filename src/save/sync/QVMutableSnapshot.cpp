/*
 * Lists, hands out and logs the files held in the in-memory map.
 */
#include "save/sync/QVMutableSnapshot.h"

#include "platform/engine/EngineLog.h"

namespace ashvale {

std::vector<std::string> QVMutableSnapshot::fileNames() const {
  std::vector<std::string> names;
  names.reserve(_fileData.size());
  for (const auto& [id, object] : _fileData) names.push_back(id);
  return names;
}

std::shared_ptr<QVSyncObject> QVMutableSnapshot::GetFile(std::string_view id) const {
  const auto found = _fileData.find(id);
  // A null entry is treated like an absent id, so the result is never null. Changes made to this
  // new object do not reach the snapshot.
  if (found == _fileData.end() || !found->second) return std::make_shared<QVSyncObject>();
  return found->second;
}

void QVMutableSnapshot::Print() const {
  QVSyncObject all;
  for (const auto& [id, object] : _fileData) all.SetValue(id, object ? *object : QVSyncObject());
  platform::EngineLog::Log(all.WriteToJson());
}

}  // namespace ashvale
