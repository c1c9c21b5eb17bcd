#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "net/Environment.h"

namespace ashvale {

class ChinaEventServiceConsts {
 public:
  static constexpr const char* ServiceModuleName = "CHINA-EVENT-SERVICE-SDK";
  static constexpr const char* SdkVersion = "4.1.0";

  class Api {
   public:
    static constexpr const char* EndpointGetEventById = "/event";
    static constexpr const char* EndpointGetActiveEvent = "/active-event";
    static constexpr float HttpTimeout = 15.0f;
  };

  // An answer longer than this is refused while it downloads; one nested deeper than this is refused
  // before it is parsed. An event record stays far below both.
  static constexpr std::size_t kMaxAnswerBytes = 1u << 20;
  static constexpr std::size_t kMaxAnswerDepth = 32;
};

// Where the event service is: its shared secret (the response check; never logged) and its base
// address per environment (Development, Test and Staging: the sandbox; Production: production).
struct ChinaEventServiceSettings {
  std::string sharedSecret;
  std::map<Environment, std::string> urlMappings;
  EnvironmentSource environment;
};

// A base address the event client may use (IsSecureOrLoopbackUrl): an event record never travels
// in the clear.
bool IsAllowedEventServiceUrl(std::string_view url);

// Reads the "chinaEvent" entry of the REST settings file:
//   {"chinaEvent": {"sharedSecret": "...", "urls": {"Development": "https://...", ...}}}
// A missing entry, an unknown environment or a refused address is an error naming the entry.
struct [[nodiscard]] ChinaEventSettingsResult {
  std::optional<ChinaEventServiceSettings> settings;
  std::string error;
};
ChinaEventSettingsResult ParseChinaEventServiceSettings(std::string_view jsonText);

}  // namespace ashvale
