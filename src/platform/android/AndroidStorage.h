#pragma once

#include <filesystem>

namespace platform {

// Stand-in of the two places an Android app keeps its files: the engine's persistent data folder
// (on a device, the app's folder on external storage) and the application's internal files
// directory (Context.getFilesDir()). On this host both lie in the data folder: the persistent data
// folder is the data folder itself, the internal files directory is the bridge's files directory
// ("files" under it unless configured). Every lookup throws AndroidJavaException when it fails.
class AndroidStorage {
 public:
  // The engine's persistent data folder, absolute; fails when no engine runs or it has none.
  static std::filesystem::path PersistentDataPath();
  // The internal files directory, absolute, created when missing as Android does.
  static std::filesystem::path InternalFilesDir();
};

}  // namespace platform
