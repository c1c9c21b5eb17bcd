/*
 * Turns the file steps of a transaction into command objects for storage, with each file's object
 * already written as JSON text. Several commands can then be wrapped into one sequence command.
 */
#include "save/sync/ServerActions.h"

#include "core/IntToString.h"
#include "core/TextFormat.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Command needs a Data member, as the KeyValueServerAction types have.
template <class Command>
std::shared_ptr<ISyncCommand> WithData(const SyncFileMap& patch) {
  auto command = std::make_shared<Command>();
  command->Data = ServerActions::SerializePatchToKeyValuePairs(patch);
  return command;
}

}  // namespace

std::shared_ptr<ISyncCommand> ServerActions::CreateServerAction(SyncCommandType kind, const SyncFileMap& patch) {
  switch (kind) {
    case SyncCommandType::save:
      return WithData<SaveServerAction>(patch);
    case SyncCommandType::patch:
      return WithData<PatchServerAction>(patch);
    case SyncCommandType::unsafe_patch:
      return WithData<UnsafePatchServerAction>(patch);
    case SyncCommandType::clear_file:
      return WithData<ClearFileServerAction>(patch);
    // A sequence lands here too, as it is built by CreateSequenceServerAction; callers must expect
    // null.
    default:
      platform::EngineLog::LogError(
          TextFormat::Format("[QVSyncManager] Unhandled server action type: {0}", ToString(kind)));
      return nullptr;
  }
}

std::vector<QVKeyValuePair> ServerActions::SerializePatchToKeyValuePairs(const SyncFileMap& patch) {
  std::vector<QVKeyValuePair> pairs;
  pairs.reserve(patch.size());
  // A null object becomes "{}", so its file still gets a pair.
  for (const auto& [fileId, object] : patch) pairs.push_back({fileId, object ? object->WriteToJson() : "{}"});
  return pairs;
}

std::shared_ptr<SequenceServerAction> ServerActions::CreateSequenceServerAction(
    const std::vector<std::shared_ptr<ISyncCommand>>& commands) {
  auto sequence = std::make_shared<SequenceServerAction>();
  // The map sorts keys as text, so "10" comes before "2"; to run in order, look items up by index.
  for (std::size_t i = 0; i < commands.size(); ++i)
    sequence->Items[IntToString::Get(static_cast<int>(i))] = commands[i];
  return sequence;
}

}  // namespace ashvale
