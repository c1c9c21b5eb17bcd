#include "save/local/QVSaveDirectory.h"

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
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
    if (stored.empty() || !IsFullPath(stored)) continue;
    preferences.SetString(key, ExtractSaveDirectoryNameFromFullPath(stored), PreferenceFlush::Now);
  }
}

std::string QVSaveDirectory::ExtractSaveDirectoryNameFromFullPath(const std::string& fullPath) {
  std::filesystem::path path = std::filesystem::absolute(fullPath).lexically_normal();
  std::string text = path.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return std::filesystem::path(text).filename().string();
}

bool QVSaveDirectory::IsFullPath(const std::string& path) {
  return std::filesystem::path(path).is_absolute();
}

std::filesystem::path QVSaveDirectory::CombinePaths(const std::filesystem::path& path1, const std::string& path2) {
  return path2.empty() ? path1 : path1 / path2;
}

}  // namespace ashvale
