#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

// Message levels; a smaller value is more severe. Off and All are thresholds only and are never
// written.
enum class LogLevel : std::int32_t {
  Off = 0,
  Fatal = 10,
  Error = 20,
  Warn = 30,
  Info = 40,
  Debug = 50,
  Trace = 60,
  Custom = 70,
  All = 100,
};

// The member name ("Warn"), or the number for a value that names no member.
std::string FormatText(LogLevel level);

class LogLevelExtensions {
 public:
  static bool IsMoreSpecificThan(LogLevel level, LogLevel other) {
    return static_cast<std::int32_t>(level) >= static_cast<std::int32_t>(other);
  }
};

}  // namespace ashvale
