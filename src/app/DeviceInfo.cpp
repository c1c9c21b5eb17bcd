/*
 * Turns platform values into text and reads the device model through the current engine.
 */
#include "app/DeviceInfo.h"

#include "platform/engine/Engine.h"

namespace ashvale {

std::string FormatText(Platform platform) {
  switch (platform) {
    case Platform::Unknown:
      return "Unknown";
    case Platform::Editor:
      return "Editor";
    case Platform::Ios:
      return "Ios";
    case Platform::Android:
      return "Android";
    case Platform::Amazon:
      return "Amazon";
  }
  // Reached only by a value outside the enum: 7 cast to Platform gives "7".
  return std::to_string(static_cast<int>(platform));
}

std::string DeviceInfo::Model() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->application().deviceModel : std::string();
}

}  // namespace ashvale
