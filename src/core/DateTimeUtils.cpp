/*
 * Reads the device clock and converts between dates, spans and seconds, all on 100-nanosecond
 * ticks. Readings come from the running engine's clock, with the system clock and a zero zone
 * offset as the fallback. Two roundings exist side by side: ToUnixTime goes to the nearest second,
 * ToEpochSeconds goes down.
 */
#include "core/DateTimeUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"

namespace ashvale {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Integer division cuts toward zero, so a negative inexact quotient is lowered by one: -15 by 10
// gives -2, not -1. Dates before 1970 depend on this.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
  std::int64_t q = value / divisor;
  if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --q;
  return q;
}

// Seconds rounded to nearest, halves to even.
std::int64_t RoundHalfToEvenSeconds(std::int64_t ticks) {
  const std::int64_t whole = FloorDiv(ticks, kTicksPerSecond);
  const std::int64_t rest = ticks - whole * kTicksPerSecond;  // 0 .. kTicksPerSecond - 1
  const std::int64_t half = kTicksPerSecond / 2;
  if (rest > half) return whole + 1;
  // On an exact half the even neighbour wins: 2.5 s gives 2 and 3.5 s gives 4. For -2.5 s the
  // floor is -3, which is odd, so the result is -2.
  if (rest == half) return (whole % 2 != 0) ? whole + 1 : whole;
  return whole;
}

}  // namespace

UtcDateTime DateTimeUtils::DeviceUtcNow() {
  if (const platform::Engine* engine = platform::Engine::Current()) return UtcNowOf(engine->clock());
  return std::chrono::floor<DateTicks>(std::chrono::system_clock::now());
}

UtcDateTime DateTimeUtils::UtcNowOf(const platform::Clock& clock) {
  return UtcDateTime(FromSeconds(clock.UtcNowSeconds()));
}

LocalDateTime DateTimeUtils::DeviceLocalNow() {
  const UtcDateTime utc = DeviceUtcNow();
  return LocalDateTime(utc.time_since_epoch() + std::chrono::seconds(DeviceUtcOffsetSeconds()));
}

std::int64_t DateTimeUtils::DeviceUtcOffsetSeconds() {
  if (const platform::Engine* engine = platform::Engine::Current()) return engine->clock().UtcOffsetSeconds();
  return 0;
}

std::int64_t DateTimeUtils::DeviceUtcOffsetSecondsAtLocal(std::int64_t localUnixSeconds) {
  if (const platform::Engine* engine = platform::Engine::Current())
    return engine->clock().UtcOffsetSecondsAtLocal(localUnixSeconds);
  return 0;
}

std::int64_t DateTimeUtils::GetCurrentEpochSeconds() {
  return DateTimeExtensions::ToEpochSeconds(DeviceUtcNow());
}

UtcDateTime DateTimeUtils::FromEpochSeconds(std::int64_t seconds) {
  // Clamped while still in seconds, because the conversion to ticks multiplies by ten million and
  // would overflow for extreme input.
  const std::int64_t held =
      std::clamp(seconds, JsonDate::kMin.time_since_epoch().count(), JsonDate::kMax.time_since_epoch().count());
  return UtcDateTime(std::chrono::seconds(held));
}

TimeSpan DateTimeUtils::FromSeconds(double seconds) {
  // Tested first because clamp lets a NaN through and llround has no defined result for it.
  if (std::isnan(seconds)) return TimeSpan::zero();
  // About 29,000 years either way: far beyond any date, and clear of the tick counter's limits.
  constexpr double kLimit = 9.0e11;
  const double held = std::clamp(seconds, -kLimit, kLimit);
  return TimeSpan(std::llround(held * static_cast<double>(kTicksPerSecond)));
}

std::int64_t DateTimeExtensions::ToUnixTime(UtcDateTime date) {
  return RoundHalfToEvenSeconds(date.time_since_epoch().count());
}

// The offset is removed before rounding: with an offset of 3600, a local 01:00:00 counts as
// 00:00:00 UTC.
std::int64_t DateTimeExtensions::ToUnixTime(LocalDateTime date) {
  const DateTicks offset = std::chrono::seconds(DateTimeUtils::DeviceUtcOffsetSeconds());
  return ToUnixTime(UtcDateTime(date.time_since_epoch() - offset));
}

std::int64_t DateTimeExtensions::ToEpochSeconds(UtcDateTime date) {
  return FloorDiv(date.time_since_epoch().count(), kTicksPerSecond);
}

// No zone offset is applied, so the result counts local seconds and is not a Unix time unless the
// offset is zero.
std::int64_t DateTimeExtensions::ToEpochSeconds(LocalDateTime date) {
  return FloorDiv(date.time_since_epoch().count(), kTicksPerSecond);
}

}  // namespace ashvale
