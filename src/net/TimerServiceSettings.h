#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// Where the timer service asks for the server's clock: the root path of the backend platform's
// time host, over HTTPS; empty when no time host is configured.
struct TimerServiceSettings {
  std::string timeEndpointUrl;
};

// The settings, or why they could not be read (the message names the place, never a value).
struct [[nodiscard]] TimerServiceSettingsResult {
  std::optional<TimerServiceSettings> settings;
  std::string error;
  bool Ok() const { return settings.has_value(); }
};

// Reads the "timer" object of the build settings file:
//   {"timer": {"timeEndpointUrl": "https://time.example/"}}
// A missing object or value, or a URL that is not an https URL (nor plain http to this machine's
// loopback address), is an error; the empty text is taken and names no time host.
TimerServiceSettingsResult ParseTimerServiceSettings(std::string_view settingsJson);

}  // namespace ashvale
