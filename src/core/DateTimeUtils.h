#pragma once

#include <chrono>
#include <cstdint>

#include "core/JsonDate.h"

namespace platform {
class Clock;
}  // namespace platform

namespace ashvale {

// Dates are 100-nanosecond ticks. A UTC date counts from 1970-01-01 00:00:00 UTC; a local date is a
// wall-clock reading of the device's zone counted from 1970-01-01 00:00:00 of that zone. Subtracting
// two dates compares their ticks; nothing converts between the kinds unless it says so.
using DateTicks = JsonDate::Ticks;
using UtcDateTime = std::chrono::sys_time<DateTicks>;
using LocalDateTime = std::chrono::local_time<DateTicks>;
using TimeSpan = DateTicks;

// Clock readings and seconds-since-1970 conversions of the framework.
class DateTimeUtils {
 public:
  static constexpr UtcDateTime Epoch{};

  // The device's UTC clock: the engine's when one runs, else the system clock.
  static UtcDateTime DeviceUtcNow();
  // The UTC time of the given engine clock.
  static UtcDateTime UtcNowOf(const platform::Clock& clock);
  // The device's local wall-clock time (UTC plus the engine's zone offset; UTC without an engine).
  static LocalDateTime DeviceLocalNow();
  // The device zone's offset from UTC in seconds (0 without an engine).
  static std::int64_t DeviceUtcOffsetSeconds();
  // The offset in force at a reading of the device's local clock (Unix seconds of local time); the
  // fixed offset for a zone without rules (0 without an engine).
  static std::int64_t DeviceUtcOffsetSecondsAtLocal(std::int64_t localUnixSeconds);

  // The current UTC time as whole Unix seconds, rounded down.
  static std::int64_t GetCurrentEpochSeconds();
  // Epoch plus the seconds; held to the years 1 to 9999.
  static UtcDateTime FromEpochSeconds(std::int64_t seconds);

  // Seconds of a span or a tick count as a double.
  static double ToSeconds(TimeSpan span) { return std::chrono::duration<double>(span).count(); }
  // A span of the given seconds, to the nearest tick; held within about ±29,000 years (not a number: 0).
  static TimeSpan FromSeconds(double seconds);
};

// Date to seconds conversions.
class DateTimeExtensions {
 public:
  // The date taken as UTC (a local date is converted with the device's zone offset), in seconds from
  // 1970-01-01 00:00:00 UTC rounded to the nearest whole number, halves to the even neighbour.
  static std::int64_t ToUnixTime(UtcDateTime date);
  static std::int64_t ToUnixTime(LocalDateTime date);

  // Whole seconds from the epoch of the date's own kind, rounded down (the kind is not converted).
  static std::int64_t ToEpochSeconds(UtcDateTime date);
  static std::int64_t ToEpochSeconds(LocalDateTime date);
};

}  // namespace ashvale
