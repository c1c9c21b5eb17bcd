#pragma once

#include <map>
#include <memory>
#include <string>

#include "save/QVSyncObject.h"
#include "save/sync/SyncTypes.h"

namespace ashvale {

// Save files by id (ordinal order), each with its sync object. The snapshot and every file step hold
// one; the objects are shared between a replace step and the snapshot it was applied to.
using SyncFileMap = std::map<std::string, std::shared_ptr<QVSyncObject>, std::less<>>;

// One file step of a transaction: which file it touches and with what, and the kind of server
// command it becomes. A step is immutable once made.
class SyncAction {
 public:
  virtual ~SyncAction() = default;

  virtual std::string Name() const = 0;
  virtual SyncCommandType ServerActionType() const { return SyncCommandType::patch; }
  // Exactly one entry: the file id and the step's own object.
  const SyncFileMap& Patch() const { return m_patch; }

 protected:
  SyncAction(const std::string& fileId, std::shared_ptr<QVSyncObject> data) {
    m_patch.emplace(fileId, std::move(data));
  }

 private:
  SyncFileMap m_patch;
};

// Replaces the whole file by a private copy of the data. Creating one that would wipe a protected
// file that holds data is reported at once (the step is still made; applying it is refused).
class SyncAction_ReplaceFile final : public SyncAction {
 public:
  SyncAction_ReplaceFile(const std::string& fileId, const QVSyncObject& fileData);
  std::string Name() const override { return "replace"; }
  SyncCommandType ServerActionType() const override { return SyncCommandType::save; }
};

// Merges a private copy of the patch into the file (an empty patch empties it).
class SyncAction_PatchFile final : public SyncAction {
 public:
  SyncAction_PatchFile(const std::string& fileId, const QVSyncObject& patchData)
      : SyncAction(fileId, std::make_shared<QVSyncObject>(patchData)) {}
  std::string Name() const override { return "patch"; }
  SyncCommandType ServerActionType() const override { return SyncCommandType::patch; }
};

// The same merge, sent to storage as its own command kind.
class SyncAction_UnsafePatchFile final : public SyncAction {
 public:
  SyncAction_UnsafePatchFile(const std::string& fileId, const QVSyncObject& patchData)
      : SyncAction(fileId, std::make_shared<QVSyncObject>(patchData)) {}
  std::string Name() const override { return "unsafe_patch"; }
  SyncCommandType ServerActionType() const override { return SyncCommandType::unsafe_patch; }
};

// Empties the file (it stays in the snapshot as an empty object) and removes it from storage.
class SyncAction_ClearFile final : public SyncAction {
 public:
  explicit SyncAction_ClearFile(const std::string& fileId) : SyncAction(fileId, std::make_shared<QVSyncObject>()) {}
  std::string Name() const override { return "clear_file"; }
  SyncCommandType ServerActionType() const override { return SyncCommandType::clear_file; }
};

}  // namespace ashvale
