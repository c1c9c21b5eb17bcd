#pragma once

#include <string>

namespace ashvale {

// The help-desk installation settings of the deployment, read from the settings file at start-up.
struct HelpDeskSettings {
  std::string appId;       // the help-desk account's application id
  std::string apiKey;      // the help-desk API key (32 lower-case hexadecimal digits)
  std::string domainName;  // the help-desk account's domain

  bool IsComplete() const { return !appId.empty() && !apiKey.empty() && !domainName.empty(); }
};

}  // namespace ashvale
