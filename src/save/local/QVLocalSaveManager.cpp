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

fs::path QVLocalSaveManager::GetTempPath(const std::string& filename) const {
  return GetSavePath() / QVFileUtilities::AddExtension(filename + SUFFIX_TEMP, EXTENSION);
}

std::string QVLocalSaveManager::KeyOf(const fs::path& file) {
  return QVFileUtilities::StripSuffix(QVFileUtilities::GetFilename(file), SUFFIX_TEMP);
}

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

QVLocalSaveManager::Listing<QVLocalSaveManager::FileMap> QVLocalSaveManager::LoadAllBinaryData() const {
  Listing<FileMap> result;
  Listing<std::vector<fs::path>> listing = ListFolder();
  result.folderMissing = listing.folderMissing;
  result.error = listing.error;
  if (!listing) return result;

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
  FileMap files;
  for (const fs::path& file : candidates) files.try_emplace(KeyOf(file), QVFileHandler::Read(file));
  result.value = std::move(files);
  return result;
}

bool QVLocalSaveManager::HasBinaryFile(const std::string& fileId) const {
  std::error_code error;
  return fs::is_regular_file(GetFilePath(fileId), error) || fs::is_regular_file(GetTempPath(fileId), error);
}

bool QVLocalSaveManager::DeleteBinaryFile(const std::string& name) const {
  EngineLog::Log("[Local Save] Deleting " + name);
  const bool file = QVFileHandler::Delete(GetFilePath(name));
  const bool temp = QVFileHandler::Delete(GetTempPath(name));
  return file && temp;
}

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
