#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace ashvale {

// Three labels for start-up diagnostics: the user id, the app version and a log line.
class QVStartupLoggingUI final : public platform::Component {
 public:
  QVStartupLoggingUI() : Component(platform::Ticks::None) {}

  void DisplayUserId(const std::string& userId) { UserIdLabel = userId; }
  void DisplayAppVersion(const std::string& versionLabel) { VersionLabel = versionLabel; }
  void Log(const std::string& message) { LogLabel = message; }

  std::string UserIdLabel;
  std::string VersionLabel;
  std::string LogLabel;

 protected:
  void Awake() override {
    UserIdLabel.clear();
    VersionLabel.clear();
    LogLabel.clear();
  }
};

}  // namespace ashvale
