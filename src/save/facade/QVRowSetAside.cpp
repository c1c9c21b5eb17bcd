/*
 * Writes the JSON of a stored file into the quarantine folder, under a name built from the file id
 * and the MD5 of that JSON. The object comes from the SQLite sync manager's game state; without
 * that manager, or without an object for the id, the function answers false with no report. Once a
 * write was tried, both outcomes are reported.
 */
#include "save/facade/QVRowSetAside.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "core/CryptoExtensions.h"
#include "core/ErrorReporting.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/FileReplace.h"
#include "save/QVSyncObject.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"

namespace ashvale {
namespace {

// A file id as a file name: any character outside letters, digits, '-' and '_' becomes '_'.
std::string FileNameOf(const std::string& fileId) {
  std::string name = fileId;
  for (char& c : name) {
    // Works byte by byte: "a/b" becomes "a_b", and a two-byte UTF-8 letter becomes two
    // underscores.
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!plain) c = '_';
  }
  return name.empty() ? std::string("_") : name;
}

}  // namespace

bool SetAsideUnreadableRow(const std::string& fileId) {
  const auto* database = dynamic_cast<const QVSyncManagerSQLite*>(QVSyncManager::Peek());
  if (database == nullptr) return false;
  const std::shared_ptr<QVSyncObject> file = database->GetGameState(fileId);
  if (!file) return false;
  const std::string data = file->WriteToJson();
  const std::filesystem::path folder = database->QuarantineFolder();
  // The hash ties the name to the content: the same data set aside twice gives the same path,
  // while a different damaged state of that file gets its own copy.
  const std::filesystem::path path = folder / (FileNameOf(fileId) + "-" + CryptoExtensions::ToMD5(data) + ".json");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A folder that exists already is no error here; one that could not be made skips the write.
  const bool kept = !error && platform::WriteFileAtomically(path, data);
  // The text itself is not reported: save files can hold account tokens.
  const ErrorKeys keys{{"file", fileId}, {"quarantine", kept ? path.string() : std::string("-")}};
  if (!kept) {
    ErrorReporting::RecordException("QVSyncException", "A saved file does not read and could not be kept aside", keys);
    return false;
  }
  platform::EngineLog::LogError("[QVSyncManager] Saved file " + fileId + " does not read; kept aside in " +
                                path.string());
  ErrorReporting::RecordException("QVSyncException", "A saved file does not read and was kept aside", keys);
  return true;
}

}  // namespace ashvale
