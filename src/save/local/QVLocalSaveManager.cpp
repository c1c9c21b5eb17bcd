/*
 * Stores each save as one file in a save folder and replaces an existing save through a temporary
 * file beside it. SaveBinaryData writes the temporary file, removes the old one and moves the new
 * one into place; LoadBinaryData and the candidate listing fall back on a temporary file whose
 * main file is missing. Listing, counting and backup start from ListFolder, whose Listing carries
 * a value or an error text. Nothing is cached, so each call looks at the disk afresh.
 */
#include "save/local/QVLocalSaveManager.h"

#include <set>
#include <system_error>
#include <utility>

#include "platform/engine/EngineLog.h"
#include "save/local/QVFileHandler.h"
#include "save/local/QVFileUtilities.h"
#include "save/local/QVSaveDirectory.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;
using platform::EngineLog;

bool IsSaveFile(const fs::path& file) {
  return QVFileUtilities::HasExtension(file, QVLocalSaveManager::EXTENSION);
}

}  // namespace

QVLocalSaveManager::QVLocalSaveManager(std::string saveDirectory)
    : QVLocalSaveManager(QVSaveDirectory::root(), std::move(saveDirectory)) {}

QVLocalSaveManager::QVLocalSaveManager(fs::path root, std::string saveDirectory)
    : m_root(std::move(root)), saveDirectory(std::move(saveDirectory)) {}

fs::path QVLocalSaveManager::GetSavePath() const {
  return QVSaveDirectory::CombinePaths(m_root, saveDirectory);
}

fs::path QVLocalSaveManager::GetFilePath(const std::string& filename) const {
  return GetSavePath() / QVFileUtilities::AddExtension(filename, EXTENSION);
}

// The suffix goes before the extension, so IsSaveFile accepts temporary files too and callers have
// to filter them by suffix.
fs::path QVLocalSaveManager::GetTempPath(const std::string& filename) const {
  return GetSavePath() / QVFileUtilities::AddExtension(filename + SUFFIX_TEMP, EXTENSION);
}

std::string QVLocalSaveManager::KeyOf(const fs::path& file) {
  return QVFileUtilities::StripSuffix(QVFileUtilities::GetFilename(file), SUFFIX_TEMP);
}

// The temporary file is tried when the main file is missing and also when it cannot be read. In
// the second case Move refuses the occupied target, so an error is logged and the bytes are
// returned all the same.
std::optional<QVLocalSaveManager::Bytes> QVLocalSaveManager::LoadBinaryData(const std::string& name) const {
  const fs::path file = GetFilePath(name);
  std::error_code error;
  if (fs::is_regular_file(file, error)) {
    if (std::optional<Bytes> bytes = QVFileHandler::Read(file)) return bytes;
  }
  const fs::path temp = GetTempPath(name);
  if (!fs::is_regular_file(temp, error)) return std::nullopt;
  std::optional<Bytes> bytes = QVFileHandler::Read(temp);
  // The interrupted write is finished now; a failed move keeps the temporary file for the next try.
  if (!QVFileHandler::Move(temp, file)) {
    EngineLog::LogError("[Local Save] Moving operation failed while loading for " + name + ".");
  }
  return bytes;
}

// folderMissing tells an absent folder apart from one that fails while being listed; value stays
// unset in both cases.
QVLocalSaveManager::Listing<std::vector<fs::path>> QVLocalSaveManager::ListFolder() const {
  Listing<std::vector<fs::path>> listing;
  const fs::path folder = GetSavePath();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    listing.folderMissing = true;
    listing.error = "Could not find a part of the path '" + folder.string() + "'.";
    return listing;
  }
  try {
    listing.value = QVFileHandler::GetAllFiles(folder);
  } catch (const fs::filesystem_error& failure) {
    listing.error = failure.what();
  }
  return listing;
}

// Two passes are needed because directory order is unspecified: the settled paths must all be
// known before a temporary file is judged. With the temporary suffix written as T, the files aT, a
// and bT give a and bT.
QVLocalSaveManager::Listing<std::vector<fs::path>> QVLocalSaveManager::ListCandidates() const {
  Listing<std::vector<fs::path>> listing = ListFolder();
  if (!listing) return listing;
  std::vector<fs::path> candidates;
  std::set<fs::path> candidatePaths;
  for (const fs::path& file : *listing.value) {
    if (!IsSaveFile(file) || QVFileUtilities::HasSuffix(file, SUFFIX_TEMP) ||
        QVFileUtilities::HasSuffix(file, SUFFIX_BACKUP))
      continue;
    candidates.push_back(file);
    candidatePaths.insert(file);
  }
  // A temporary file without its file is a write that was cut short: it holds the complete copy.
  for (const fs::path& file : *listing.value) {
    if (!IsSaveFile(file) || !QVFileUtilities::HasSuffix(file, SUFFIX_TEMP)) continue;
    const fs::path settled = file.parent_path() / (KeyOf(file) + file.extension().string());
    if (candidatePaths.contains(settled)) continue;
    candidates.push_back(file);
  }
  listing.value = std::move(candidates);
  return listing;
}

QVLocalSaveManager::Listing<QVLocalSaveManager::FileMap> QVLocalSaveManager::LoadAllBinaryData() const {
  Listing<FileMap> result;
  Listing<std::vector<fs::path>> candidates = ListCandidates();
  result.folderMissing = candidates.folderMissing;
  result.error = candidates.error;
  if (!candidates) return result;
  FileMap files;
  // An unreadable file still gets an entry, without bytes, so it differs from one that does not
  // exist.
  for (const fs::path& file : *candidates.value) files.try_emplace(KeyOf(file), QVFileHandler::Read(file));
  result.value = std::move(files);
  return result;
}

QVLocalSaveManager::Listing<std::vector<std::string>> QVLocalSaveManager::LoadAllFilenames() const {
  Listing<std::vector<std::string>> result;
  Listing<std::vector<fs::path>> candidates = ListCandidates();
  result.folderMissing = candidates.folderMissing;
  result.error = candidates.error;
  if (!candidates) return result;
  std::vector<std::string> keys;
  std::set<std::string, std::less<>> seen;
  for (const fs::path& file : *candidates.value) {
    std::string key = KeyOf(file);
    // Two files can share a key, for example when their extensions differ only in case; the first
    // one listed wins.
    if (seen.insert(key).second) keys.push_back(std::move(key));
  }
  result.value = std::move(keys);
  return result;
}

bool QVLocalSaveManager::IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the trailing NUL in the searched set; without it the view would
  // end before the NUL. "a/b" is refused, "a.b" passes.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool QVLocalSaveManager::SaveBinaryData(const Bytes& data, const std::string& name) const {
  if (!IsPlainFileName(name)) {
    EngineLog::LogError("[Local Save] Refused to save \"" + name + "\": not a plain file name.");
    return false;
  }
  const fs::path folder = GetSavePath();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    EngineLog::Log("[Local Save] Creating save folder.");
    try {
      QVFileHandler::CreateFolder(folder);
    } catch (const std::exception& failure) {
      EngineLog::LogError("[Local Save] Save operation failed for " + name + ". " + failure.what());
      return false;
    }
  }
  const fs::path file = GetFilePath(name);
  const fs::path temp = GetTempPath(name);
  // With neither file present there is no older copy to protect, so the detour through the
  // temporary file is skipped.
  if (!fs::exists(file, error) && !fs::exists(temp, error)) {
    EngineLog::Log("[Local Save] There is no save file or temp. Saving directly.");
    return QVFileHandler::Write(file, data);
  }
  // The file stays whole until the temporary file holds the new copy.
  if (!QVFileHandler::Delete(temp) || !QVFileHandler::Write(temp, data)) {
    EngineLog::LogError("[Local Save] Save operation failed for " + name + ".");
    return false;
  }
  // Move fails on an existing target, so the old file has to go first. Between the two steps the
  // temporary file is the only copy, and LoadBinaryData finds it there. If the move fails, the
  // answer is false although the new data can still be loaded that way.
  if (!QVFileHandler::Delete(file) || !QVFileHandler::Move(temp, file)) {
    EngineLog::LogError("[Local Save] Move operation failed for " + name + ".");
    return false;
  }
  return true;
}

// A temporary file alone counts, matching what LoadBinaryData can load.
bool QVLocalSaveManager::HasBinaryFile(const std::string& fileId) const {
  std::error_code error;
  return fs::is_regular_file(GetFilePath(fileId), error) || fs::is_regular_file(GetTempPath(fileId), error);
}

bool QVLocalSaveManager::DeleteBinaryFile(const std::string& name) const {
  EngineLog::Log("[Local Save] Deleting " + name);
  // Both deletions run before their results are combined; a short-circuit could leave the
  // temporary file, which would then load as the save.
  const bool file = QVFileHandler::Delete(GetFilePath(name));
  const bool temp = QVFileHandler::Delete(GetTempPath(name));
  return file && temp;
}

// Temporary and backup files count too, so the number can exceed the names from LoadAllFilenames.
QVLocalSaveManager::Listing<int> QVLocalSaveManager::GetBinaryFileCount() const {
  Listing<int> result;
  Listing<std::vector<fs::path>> listing = ListFolder();
  result.folderMissing = listing.folderMissing;
  result.error = listing.error;
  if (!listing) return result;
  int count = 0;
  for (const fs::path& file : *listing.value) count += IsSaveFile(file) ? 1 : 0;
  result.value = count;
  return result;
}

bool QVLocalSaveManager::DeleteFolder(bool recursive) const {
  // An empty name stands for no folder of its own, so nothing is deleted.
  if (saveDirectory.empty()) return false;
  EngineLog::Log("[Local Save] Deleting save folder: " + GetSavePath().string());
  return QVFileHandler::DeleteFolder(GetSavePath(), recursive);
}

bool QVLocalSaveManager::BackupAllSaveFiles(const fs::path& pathToBackup) const {
  Listing<std::vector<fs::path>> listing = ListFolder();
  if (!listing) {
    EngineLog::LogError("[Local Save] Backup failed: " + listing.error);
    return false;
  }
  std::error_code error;
  if (!fs::is_directory(pathToBackup, error)) {
    try {
      QVFileHandler::CreateFolder(pathToBackup);
    } catch (const std::exception& failure) {
      EngineLog::LogError("[Local Save] Backup failed: " + std::string(failure.what()));
      return false;
    }
  }
  bool complete = true;
  for (const fs::path& file : *listing.value) {
    if (!IsSaveFile(file) || QVFileUtilities::HasSuffix(file, SUFFIX_TEMP) ||
        QVFileUtilities::HasSuffix(file, SUFFIX_BACKUP))
      continue;
    const fs::path target = pathToBackup / file.filename();
    // A backup already there is kept and does not count as a failure, so a second run does not
    // refresh it.
    if (fs::exists(target, error)) continue;
    // Copy stands first so that one failure does not stop the remaining copies.
    complete = QVFileHandler::Copy(file, target) && complete;
  }
  return complete;
}

// Temporary and backup files go as well, while the folder itself stays. The event is sent even
// when the listing failed.
void QVLocalSaveManager::DeleteAllBinaryFiles() const {
  EngineLog::LogWarning("[Local Save] Deleting all saves.");
  Listing<std::vector<fs::path>> listing = ListFolder();
  if (listing) {
    for (const fs::path& file : *listing.value) {
      if (IsSaveFile(file)) (void)QVFileHandler::Delete(file);
    }
  }
  QVAnalyticsHelper::SendSaveEvent("delete_binary");
}

}  // namespace ashvale
