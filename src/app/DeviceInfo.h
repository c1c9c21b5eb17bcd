#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

// The platform an app build runs on.
enum class Platform : std::int32_t { Unknown = 0, Editor = 1, Ios = 2, Android = 3, Amazon = 4 };

// The member's name ("Android").
std::string FormatText(Platform platform);

// The device model and the platform values of this build.
class DeviceInfo {
 public:
  DeviceInfo() = delete;

  // The engine's device model text ("" without an engine).
  static std::string Model();
  static ashvale::Platform Platform() { return ashvale::Platform::Android; }
  // The platform value the REST layer writes into its requests.
  static ashvale::Platform PlatformForRestRequests() { return ashvale::Platform::Android; }
  static bool IsPhoneX() { return false; }
};

}  // namespace ashvale
