/*
 * Keeps two preferences, the current save folder and the previous one, and turns folder names into
 * paths under the persistent data folder. The overloads without a preferences argument pass on the
 * store from QVServices::GetDB(), and the others do the work on the store they are given. Change
 * moves the current folder to the previous key and stores the new name, and DeletePrevious later
 * drops the old one. No folder is created, moved or deleted on disk here.
 */
#include "save/local/QVSaveDirectory.h"

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "core/DateTimeUtils.h"
#include "platform/engine/EngineLog.h"
#include "platform/android/AndroidStorage.h"

namespace ashvale {

std::filesystem::path QVSaveDirectory::root() {
  return platform::AndroidStorage::PersistentDataPath();
}

std::string QVSaveDirectory::current() {
  return current(QVServices::GetDB());
}

std::string QVSaveDirectory::current(const IPersistencyService& preferences) {
  return preferences.GetString(SAVE_CURRENT_FOLDER_KEY, "");
}

std::optional<std::string> QVSaveDirectory::previous() {
  return previous(QVServices::GetDB());
}

std::optional<std::string> QVSaveDirectory::previous(const IPersistencyService& preferences) {
  // HasKey tells a key that was never stored from one stored as an empty text, which GetString
  // alone would give back as the same "".
  if (!preferences.HasKey(SAVE_PREVIOUS_FOLDER_KEY)) return std::nullopt;
  return preferences.GetString(SAVE_PREVIOUS_FOLDER_KEY, "");
}

bool QVSaveDirectory::Change(const std::string& newFolderFullPath) {
  return Change(QVServices::GetDB(), newFolderFullPath);
}

bool QVSaveDirectory::Change(IPersistencyService& preferences, const std::string& newFolderFullPath) {
  const std::string name =
      IsFullPath(newFolderFullPath) ? ExtractSaveDirectoryNameFromFullPath(newFolderFullPath) : newFolderFullPath;
  if (!IsPlainFolderName(name)) {
    platform::EngineLog::LogError("[Local Save] Refused to change the save folder to \"" + newFolderFullPath +
                                  "\": not a folder of the persistent data folder.");
    return false;
  }
  // The old folder has to be read before the current key is overwritten below. With no stored
  // name, CombinePaths gives root itself.
  const std::filesystem::path previousFolder = CombinePaths(root(), current(preferences));
  preferences.SetString(SAVE_PREVIOUS_FOLDER_KEY, previousFolder.string(), PreferenceFlush::Later);
  preferences.SetString(SAVE_CURRENT_FOLDER_KEY, name, PreferenceFlush::Later);
  // Both keys are set with Later and written out by this one call.
  preferences.PersistData();
  return true;
}

void QVSaveDirectory::DeletePrevious() {
  DeletePrevious(QVServices::GetDB());
}

void QVSaveDirectory::DeletePrevious(IPersistencyService& preferences) {
  preferences.Remove(SAVE_PREVIOUS_FOLDER_KEY);
  preferences.PersistData();
}

std::string QVSaveDirectory::GetNewName() {
  // 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
  constexpr std::int64_t kFileTimeAtUnixEpoch = 116444736000000000LL;
  // The count is added without conversion, so the clock has to tick in 100-nanosecond units too:
  // one second after 1970-01-01 gives "save_116444736010000000".
  const std::int64_t sinceUnixEpoch = DateTimeUtils::DeviceUtcNow().time_since_epoch().count();
  return "save_" + std::to_string(kFileTimeAtUnixEpoch + sinceUnixEpoch);
}

void QVSaveDirectory::Clear() {
  Clear(QVServices::GetDB());
}

void QVSaveDirectory::Clear(IPersistencyService& preferences) {
  preferences.Remove(SAVE_CURRENT_FOLDER_KEY);
  preferences.Remove(SAVE_PREVIOUS_FOLDER_KEY);
  preferences.PersistData();
}

void QVSaveDirectory::FixPersistedSaveDirectoryFullPaths() {
  FixPersistedSaveDirectoryFullPaths(QVServices::GetDB());
}

void QVSaveDirectory::FixPersistedSaveDirectoryFullPaths(IPersistencyService& preferences) {
  for (const char* key : {SAVE_CURRENT_FOLDER_KEY, SAVE_PREVIOUS_FOLDER_KEY}) {
    const std::string stored = preferences.GetString(key, "");
    // A plain name is left alone, so running this again changes nothing.
    if (stored.empty() || !IsFullPath(stored)) continue;
    preferences.SetString(key, ExtractSaveDirectoryNameFromFullPath(stored), PreferenceFlush::Now);
  }
}

std::string QVSaveDirectory::ExtractSaveDirectoryNameFromFullPath(const std::string& fullPath) {
  std::filesystem::path path = std::filesystem::absolute(fullPath).lexically_normal();
  // A trailing slash would make filename() empty, so it is cut first: "/data/files/save_5/" gives
  // "save_5". A lone "/" is kept and gives "", which IsPlainFolderName refuses.
  std::string text = path.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return std::filesystem::path(text).filename().string();
}

bool QVSaveDirectory::IsFullPath(const std::string& path) {
  return std::filesystem::path(path).is_absolute();
}

std::optional<std::filesystem::path> QVSaveDirectory::GetFullPath(const std::string& folder) {
  if (!IsPlainFolderName(folder)) return std::nullopt;
  return CombinePaths(root(), folder);
}

bool QVSaveDirectory::IsPlainFolderName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the set; without it the view would end before that
  // character.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

std::filesystem::path QVSaveDirectory::CombinePaths(const std::filesystem::path& path1, const std::string& path2) {
  // Joining with an empty path would add a trailing separator, so path1 is returned as it is. An
  // absolute path2 would replace path1 altogether.
  return path2.empty() ? path1 : path1 / path2;
}

}  // namespace ashvale
