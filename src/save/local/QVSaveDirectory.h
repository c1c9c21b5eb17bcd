#pragma once

#include <filesystem>
#include <optional>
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
  // The stored previous folder (a full path, as Change stores it), none when none is stored.
  static std::optional<std::string> previous();
  static std::optional<std::string> previous(const IPersistencyService& preferences);
  // Makes newFolderFullPath (a rooted path is reduced to its folder name) the current folder and the
  // current one, as a full path, the previous one; persisted. False (nothing changed) when the name
  // is not a plain folder name: a folder outside the persistent data folder is never used.
  static bool Change(const std::string& newFolderFullPath);
  static bool Change(IPersistencyService& preferences, const std::string& newFolderFullPath);
  // Forgets the previous folder and persists.
  static void DeletePrevious();
  static void DeletePrevious(IPersistencyService& preferences);
  // "save_" and the current UTC time as a file time (100-nanosecond intervals since 1601-01-01).
  static std::string GetNewName();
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
  // The persistent data folder joined with a folder name; none for a name that is not a plain folder
  // name (empty, with a separator, "." or "..").
  static std::optional<std::filesystem::path> GetFullPath(const std::string& folder);
  static bool IsPlainFolderName(const std::string& name);
};

}  // namespace ashvale
