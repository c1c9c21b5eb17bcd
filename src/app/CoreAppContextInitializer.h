#pragma once

#include <string>

namespace ashvale {

// The core app's own configuration context and its keys.
class CoreAppContextInitializer {
 public:
  static constexpr const char* CommonContext = "ctx/common";
  static constexpr const char* KEY__APP_ID = "appid";
  static constexpr const char* CoreAppContext = "ctx/coreapp";
  static constexpr const char* KEY__QV_APP_ID = "qvappid";
  static constexpr const char* KEY__APP_RUN_MODE = "apprunmode";

  // "ctx/common" "appid" = the app id; "ctx/coreapp" "qvappid" = the app id and "apprunmode" = the
  // application's run mode. Existing values are kept.
  static void Run(const std::string& appId);
};

}  // namespace ashvale
