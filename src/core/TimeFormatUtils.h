#pragma once

#include <cstdint>
#include <string>

#include "core/DateTimeUtils.h"

namespace ashvale {

// Elapsed, remaining and two-unit time texts. The elapsed and remaining texts use the localised
// terms; the two-unit text is not localised.
class TimeFormatUtils {
 public:
  // 1970-01-01 00:00:00 (no zone kind: subtracting it from a UTC date counts from the Unix epoch).
  static constexpr UtcDateTime UnixDateTime{};

  // Milliseconds from UnixDateTime to the device's current UTC time, cut to a whole number.
  static std::int64_t GetEpochTimeInMs();
  // "{0}d {1}h", "{0}h {1}m", "{0}m {1}s" or "{0}s" of the seconds (taken to the nearest millisecond).
  static std::string Get2DigitsTimeFromSeconds(float seconds);
  // The span from the date to the device's current UTC time.
  static TimeSpan GetRelative(UtcDateTime date);
  // "Just now", "1 minute ago", "{0} hours ago" ... (the largest whole unit of the span).
  static std::string AsElapsed(TimeSpan span);
  // Whole total hours and the minutes, whole total minutes and the seconds, or the whole seconds.
  static std::string AsTimeRemaining(TimeSpan span);
};

}  // namespace ashvale
