#pragma once

#include <memory>
#include <string>

#include "app/IApplicationInfo.h"

namespace ashvale {

// The app's version, build number, package identifier, build environment, run mode, app id, locale
// and icon badge number. Each read forwards to the platform's application info, created on first
// use and kept in the game context in use (else for the process); when its creation fails nothing
// is kept and the next read tries again. Main thread only.
class ApplicationInfo {
 public:
  ApplicationInfo() = delete;

  // The platform's application info (an AndroidApplicationInfo), created on first use.
  static IApplicationInfo& GetPlatformApplicationInfo();

  static std::string Version() { return GetPlatformApplicationInfo().Version(); }
  static int BuildNumber() { return GetPlatformApplicationInfo().BuildNumber(); }
  static std::string BundleIdentifier() { return GetPlatformApplicationInfo().BundleIdentifier(); }
  static ashvale::Environment Environment() { return GetPlatformApplicationInfo().Environment(); }
  static Mode RunMode() { return GetPlatformApplicationInfo().RunMode(); }
  static std::string ApplicationId() { return GetPlatformApplicationInfo().ApplicationId(); }
  static std::string CurrentLocale() { return GetPlatformApplicationInfo().CurrentLocale(); }
  static int ApplicationIconBadgeNumber() { return GetPlatformApplicationInfo().ApplicationIconBadgeNumber(); }
  static void ApplicationIconBadgeNumber(int value) { GetPlatformApplicationInfo().ApplicationIconBadgeNumber(value); }

  // Where the created application info is kept; a new one keeps none.
  struct Kept {
    std::unique_ptr<IApplicationInfo> platform;
  };
};

}  // namespace ashvale
