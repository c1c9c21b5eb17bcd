#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "save/QVSyncObject.h"
#include "save/sync/QVSyncAction.h"
#include "save/sync/SyncAction.h"

namespace ashvale {

class IQVSyncManager;

// The in-memory game state: the last saved form of every save file. It changes only through
// transactions (and is emptied when all data is cleared).
class QVMutableSnapshot {
 public:
  std::vector<std::string> fileNames() const;
  // Applies the transaction under the protection rules of the owning manager.
  bool ConsumeAction(QVSyncAction& transaction, const IQVSyncManager* guard) {
    return transaction.Execute(_fileData, guard);
  }
  bool HasFile(std::string_view id) const { return _fileData.contains(id); }
  bool IsEmpty() const { return _fileData.empty(); }
  void Clear() { _fileData.clear(); }
  // The stored object itself, or a new empty one for an absent id (which is not added).
  std::shared_ptr<QVSyncObject> GetFile(std::string_view id) const;
  // Writes every file under its id as one JSON text to the engine log.
  void Print() const;

  const SyncFileMap& Files() const { return _fileData; }

 private:
  SyncFileMap _fileData;
};

}  // namespace ashvale
