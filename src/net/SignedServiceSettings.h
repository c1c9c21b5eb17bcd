#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "net/Environment.h"

namespace ashvale {

// A base address a REST client may use: https, or plain http only to a loopback host (127.0.0.1,
// [::1], localhost), so nothing the game sends or receives travels off the machine in the clear.
bool IsSecureOrLoopbackUrl(std::string_view url);

// The entry of a signed REST service in the REST settings file:
//   {"<entry>": {"sharedSecret": "...", "urls": {"Development": "https://...", ...}}}
struct SignedServiceSettings {
  std::string sharedSecret;
  std::map<Environment, std::string> urlMappings;
};
// A missing entry, an empty secret, an unknown environment or a refused address is an error naming
// its place ("/<entry>/urls/Test").
struct [[nodiscard]] SignedServiceSettingsResult {
  std::optional<SignedServiceSettings> settings;
  std::string error;
};
SignedServiceSettingsResult ParseSignedServiceSettings(std::string_view jsonText, std::string_view entry);

}  // namespace ashvale
