#pragma once

#include <string>

namespace ashvale {

// Where the issue tracker is and the account it is used with. Read at run time from the settings
// (see SupportSettings in the app layer) with the environment taking precedence; never built in.
struct IssueReporterSettings {
  static constexpr const char* kBaseUrlVariable = "ASHVALE_ISSUE_TRACKER_URL";
  static constexpr const char* kUsernameVariable = "ASHVALE_ISSUE_TRACKER_USERNAME";
  static constexpr const char* kPasswordVariable = "ASHVALE_ISSUE_TRACKER_PASSWORD";

  std::string baseUrl;  // the tracker's address, without a trailing "/"
  std::string username;
  std::string password;

  // The same settings with every environment variable above that is set and not empty in place of
  // its field.
  IssueReporterSettings WithEnvironment() const;
  bool HasCredentials() const { return !username.empty(); }
};

}  // namespace ashvale
