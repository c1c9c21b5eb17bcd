#pragma once

#include <string>

#include "app/IApplicationInfo.h"

namespace ashvale {

// The fixed answers of a platform without its own application info: the engine's version and
// identifier, no build number, production environment and run mode, the app id of the common
// context and "en_US".
class DefaultApplicationInfo : public IApplicationInfo {
 public:
  static constexpr const char* DefaultLocale = "en_US";

  // The engine's application version text ("" without an engine).
  std::string Version() const override;
  // -1.
  int BuildNumber() const override;
  // The engine's application identifier, the package name ("" without an engine).
  std::string BundleIdentifier() const override;
  ashvale::Environment Environment() const override;
  Mode RunMode() const override;
  // The text under "appid" in the context "ctx/common"; raises 60400002 when there is none.
  std::string ApplicationId() const override;
  std::string CurrentLocale() const override;
  // Always 0; writes are ignored.
  int ApplicationIconBadgeNumber() const override;
  void ApplicationIconBadgeNumber(int value) override;
};

}  // namespace ashvale
