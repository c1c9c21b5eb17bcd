#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "save/sync/SyncAction.h"
#include "save/sync/SyncTypes.h"

namespace ashvale {

// One command that carries a file step of a transaction to storage.
class ISyncCommand {
 public:
  virtual ~ISyncCommand() = default;
  virtual SyncCommandType ActionID() const = 0;
};

// A file id and the JSON text of that file's object for this step.
struct QVKeyValuePair {
  std::string key;
  std::string value;

  friend bool operator==(const QVKeyValuePair&, const QVKeyValuePair&) = default;
};

// The commands of the four file-step kinds share their payload: the step's files in order.
class KeyValueServerAction : public ISyncCommand {
 public:
  std::vector<QVKeyValuePair> Data;
};

class SaveServerAction final : public KeyValueServerAction {
 public:
  SyncCommandType ActionID() const override { return SyncCommandType::save; }
};

class PatchServerAction final : public KeyValueServerAction {
 public:
  SyncCommandType ActionID() const override { return SyncCommandType::patch; }
};

class UnsafePatchServerAction final : public KeyValueServerAction {
 public:
  SyncCommandType ActionID() const override { return SyncCommandType::unsafe_patch; }
};

class ClearFileServerAction final : public KeyValueServerAction {
 public:
  SyncCommandType ActionID() const override { return SyncCommandType::clear_file; }
};

// Nested commands under the decimal text of their index ("0", "1" ...).
class SequenceServerAction final : public ISyncCommand {
 public:
  SyncCommandType ActionID() const override { return SyncCommandType::sequence; }
  std::map<std::string, std::shared_ptr<ISyncCommand>> Items;
};

class ServerActions {
 public:
  // The command of a file-step kind with the patch's files as its data; none (after an error line)
  // for any other kind.
  static std::shared_ptr<ISyncCommand> CreateServerAction(SyncCommandType kind, const SyncFileMap& patch);
  // One pair per file in the map's order: the file id and its object's JSON text.
  static std::vector<QVKeyValuePair> SerializePatchToKeyValuePairs(const SyncFileMap& patch);
  static std::shared_ptr<SequenceServerAction> CreateSequenceServerAction(
      const std::vector<std::shared_ptr<ISyncCommand>>& commands);
};

}  // namespace ashvale
