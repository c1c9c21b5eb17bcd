#include "platform/android/AndroidStorage.h"

#include <system_error>

#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"

namespace platform {

std::filesystem::path AndroidStorage::PersistentDataPath() {
  Engine* engine = Engine::Current();
  if (engine == nullptr || engine->application().persistentDataPath.empty()) {
    throw AndroidJavaException("java.lang.IllegalStateException", "no persistent data folder");
  }
  return std::filesystem::absolute(engine->application().persistentDataPath);
}

std::filesystem::path AndroidStorage::InternalFilesDir() {
  std::filesystem::path dir = AndroidBridge::GetFilesDir();
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error || !std::filesystem::is_directory(dir, error)) {
    throw AndroidJavaException("java.io.IOException", "cannot create the files directory " + dir.string());
  }
  return dir;
}

}  // namespace platform
