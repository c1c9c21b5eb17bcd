#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

class AnalyticsUtils {
 public:
  // The SDK's clock: the current UTC time in whole seconds since 1970-01-01, rounded down (the
  // engine's clock when one runs).
  static std::int64_t GetTime();
  // An offset from UTC in seconds as [-]hh:mm:ss.
  static std::string FormatUtcOffset(std::int64_t offsetSeconds);
};

}  // namespace ashvale
