#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// Constants of the app-version check that nothing reads in this edition.
struct QVAppVersionConsts {
  static constexpr const char* LOCAL_DB_LIVE_APP_VERSION = "liveAppVersion";
  static constexpr bool FORCE_UPDATE = false;
};

// The app version the player last ran, kept in the preference store (QVServices::GetDB), which
// must be registered.
class AppVersionHelper {
 public:
  static constexpr const char* kLastPlayedVersionKey = "LAST_PLAYED_VERSION";

  // None when no version was ever stored (a fresh install).
  static std::optional<std::string> LastPlayedVersion();
  // Stores the version and writes it through at once.
  static void SetLastPlayedVersion(std::string_view version);
};

}  // namespace ashvale
