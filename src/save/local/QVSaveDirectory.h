#pragma once

#include <filesystem>
#include <string>

namespace ashvale {

class IPersistencyService;

// Which folder under the persistent data folder holds the older per-file saves. The current folder's
// name is a preference; a stored full path is turned into a folder name once at start-up.
class QVSaveDirectory {
 public:
  static constexpr const char* SAVE_CURRENT_FOLDER_KEY = "qv_save_folder_path";
  static constexpr const char* SAVE_PREVIOUS_FOLDER_KEY = "qv_save_previous_folder_path";

  // The persistent data folder.
  static std::filesystem::path root();
  // The stored current folder name, "" when none is stored (the save folder is then root itself).
  static std::string current();
  static std::string current(const IPersistencyService& preferences);
  // Removes both keys and persists.
  static void Clear();
  static void Clear(IPersistencyService& preferences);
  // A stored current or previous value that is a rooted path becomes its folder name (persisted).
  static void FixPersistedSaveDirectoryFullPaths();
  static void FixPersistedSaveDirectoryFullPaths(IPersistencyService& preferences);

  // The path made absolute, without trailing separators, reduced to its last component.
  static std::string ExtractSaveDirectoryNameFromFullPath(const std::string& fullPath);
  static bool IsFullPath(const std::string& path);
  static std::filesystem::path CombinePaths(const std::filesystem::path& path1, const std::string& path2);
};

}  // namespace ashvale
