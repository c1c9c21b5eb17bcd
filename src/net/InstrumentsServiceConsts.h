#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "net/Environment.h"

namespace ashvale {

class InstrumentsServiceConsts {
 public:
  static constexpr const char* ServiceModuleName = "INSTRUMENTS-API";
  static constexpr const char* SdkVersion = "4.0.0";
  // Both APIs answer with one small JSON object (an address, a location, a timestamp); a longer
  // answer is refused while it downloads.
  static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

  class LocationApi {
   public:
    static constexpr const char* EndpointGetPublicIp = "/ip";
    static constexpr const char* EndpointGetPublicIpAndLocation = "/ipAndLocation";
    static constexpr float HttpTimeout = 5.0f;
  };

  class TimeApi {
   public:
    static constexpr const char* EndpointGetServerTimestamp = "/";
    static constexpr float HttpTimeout = 5.0f;
  };
};

// The deployment settings of one instruments API: its shared secret and its base URL per
// environment. Read from the REST settings file; the secret is never logged.
struct InstrumentsApiSettings {
  std::string sharedSecret;
  std::map<Environment, std::string> urlMappings;
};

struct InstrumentsServiceSettings {
  InstrumentsApiSettings locationApi;
  InstrumentsApiSettings timeApi;
};

// The settings, or why they could not be read (the message names the place, never a value).
struct [[nodiscard]] InstrumentsSettingsResult {
  std::optional<InstrumentsServiceSettings> settings;
  std::string error;
  bool Ok() const { return settings.has_value(); }
};

// Reads the "instruments" object of the REST settings file:
//   {"instruments": {"location": {"sharedSecret": "...", "urls": {"Development": "https://...", ...}},
//                    "time": {"sharedSecret": "", "urls": {...}}}}
// URL keys are environment names; an unknown name, a URL that is not a text or a missing part is an
// error.
InstrumentsSettingsResult ParseInstrumentsServiceSettings(std::string_view jsonText);

}  // namespace ashvale
