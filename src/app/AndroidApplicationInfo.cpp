/*
 * Captures the default locale and the package's version code through the Java bridge during
 * construction, so the getters need no further Java call.
 */
#include "app/AndroidApplicationInfo.h"

#include <exception>

#include "core/QVCoreErrors.h"
#include "core/QVExceptionHelper.h"
#include "platform/android/AndroidBridge.h"

namespace ashvale {

// Members are initialised in declaration order, so a failing locale read means the package info is
// not asked for.
AndroidApplicationInfo::AndroidApplicationInfo()
    : m_currentLocale(ReadCurrentLocale()), m_buildNumber(ReadBuildNumber()) {}

std::string AndroidApplicationInfo::ReadCurrentLocale() {
  const auto locale = platform::AndroidBridge::GetDefaultLocale();
  // Without a locale from Java the shared default stands in.
  if (!locale) return DefaultLocale;
  // Language "en" and country "US" give "en_US".
  return locale->language + "_" + locale->country;
}

int AndroidApplicationInfo::ReadBuildNumber() {
  try {
    return platform::AndroidBridge::GetPackageInfo().versionCode;
  } catch (...) {
    // The Java failure stays attached as the root exception for diagnostics.
    throw QVException(QVCoreErrors::GenericException,
                      QVExceptionHelper::CreateErrorMessage(QVCoreErrors::GenericException,
                                                            std::string_view("unable to obtain package info")),
                      std::current_exception());
  }
}

}  // namespace ashvale
