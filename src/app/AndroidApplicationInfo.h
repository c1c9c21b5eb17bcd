#pragma once

#include <string>

#include "app/DefaultApplicationInfo.h"

namespace ashvale {

// The application info on Android: the build number (the package's version code) and the locale
// (the default locale as language "_" country) are read once through the Java bridge when it is
// created; everything else as DefaultApplicationInfo.
class AndroidApplicationInfo : public DefaultApplicationInfo {
 public:
  // Reads the locale, then the package info. A failure of the locale's Java calls propagates as it
  // is; a failure of the package info raises 60400001 "unable to obtain package info".
  AndroidApplicationInfo();

  int BuildNumber() const override { return m_buildNumber; }
  std::string CurrentLocale() const override { return m_currentLocale; }

 private:
  static std::string ReadCurrentLocale();
  static int ReadBuildNumber();

  std::string m_currentLocale;
  int m_buildNumber = 0;
};

}  // namespace ashvale
