#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "net/Environment.h"

namespace ashvale {

// Where the account service is: its shared secret (the answer check; never logged) and its base
// address per environment (Development, Test and Staging: the sandbox; Production: production).
struct QVAccountServiceSettings {
  std::string sharedSecret;
  std::map<Environment, std::string> urlMappings;
  EnvironmentSource environment;
};

// Reads the "qvAccount" entry of the REST settings file:
//   {"qvAccount": {"sharedSecret": "...", "urls": {"Development": "https://...", ...}}}
// The environment variable ASHVALE_QVACCOUNT_SECRET, when set and not empty, takes the place of the
// file's secret (which may then be empty). A missing entry, no secret, an unknown environment or a
// refused address is an error naming its place.
struct [[nodiscard]] QVAccountSettingsResult {
  std::optional<QVAccountServiceSettings> settings;
  std::string error;
};
QVAccountSettingsResult ParseQVAccountServiceSettings(std::string_view jsonText);
// The secret the environment names; none when unset or empty.
std::optional<std::string> QVAccountSecretFromEnvironment();

}  // namespace ashvale
