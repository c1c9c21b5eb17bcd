#include "core/TimeStamp.h"

#include <chrono>
#include <limits>

#include "platform/engine/EngineLog.h"

namespace ashvale {

void TimeStamp::ResetTo(std::int64_t secondsFromNow) {
  std::int64_t target = 0;
  if (__builtin_add_overflow(static_cast<std::int64_t>(GetUnixEpochSeconds()), secondsFromNow, &target)) {
    target = std::numeric_limits<std::int64_t>::max();
  }
  m_timestamp = target < 0 ? 0 : static_cast<std::uint64_t>(target);
}

namespace {

std::uint64_t UnixSecondsOf(UtcDateTime now) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - TimeStamp::K_UNIX_EPOCH).count();
  return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

}  // namespace

std::uint64_t TimeStamp::GetUnixEpochSeconds() {
  return UnixSecondsOf(DateTimeUtils::DeviceUtcNow());
}

TimeStamp TimeStamp::NowOn(const platform::Clock& clock) {
  TimeStamp stamp;
  stamp.m_timestamp = UnixSecondsOf(DateTimeUtils::UtcNowOf(clock));
  return stamp;
}

std::int32_t TimeStamp::GetElapsedSecondsSince(const TimeStamp& stamp) {
  const auto now = static_cast<std::uint32_t>(GetUnixEpochSeconds());
  const auto then = static_cast<std::uint32_t>(stamp.m_timestamp);
  return static_cast<std::int32_t>(now - then);
}

TimeStamp TimeStamp::AtUnixSeconds(std::int64_t unixSeconds) {
  TimeStamp stamp;
  stamp.m_timestamp = unixSeconds < 0 ? 0 : static_cast<std::uint64_t>(unixSeconds);
  return stamp;
}

std::int64_t TimeStamp::SecondsSince(std::int64_t nowUnixSeconds) const {
  const std::uint64_t now = nowUnixSeconds < 0 ? 0 : static_cast<std::uint64_t>(nowUnixSeconds);
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (now >= m_timestamp) {
    const std::uint64_t since = now - m_timestamp;
    return since > kMax ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(since);
  }
  // A stamp from a damaged record can lie further ahead than a signed count reaches.
  const std::uint64_t ahead = m_timestamp - now;
  return ahead > kMax ? -std::numeric_limits<std::int64_t>::max() : -static_cast<std::int64_t>(ahead);
}

std::int64_t TimeStamp::SaturatingMultiply(std::int64_t value, std::int64_t factor) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(value, factor, &product)) {
    return (value < 0) != (factor < 0) ? std::numeric_limits<std::int64_t>::min()
                                       : std::numeric_limits<std::int64_t>::max();
  }
  return product;
}

bool TimeStamp::CheckCycleLength(std::int64_t cycleLengthSeconds) {
  if (cycleLengthSeconds >= 1) return true;
  platform::EngineLog::LogError("TimeStamp appointment with a cycle length below 1 second: " +
                                std::to_string(cycleLengthSeconds));
  return false;
}

std::int64_t TimeStamp::Appointment_GetElapsedCycles(std::int64_t cycleLengthSeconds, MakeCurrent makeTimerCurrent) {
  return Appointment_GetElapsedCycles(cycleLengthSeconds, makeTimerCurrent,
                                      static_cast<std::int64_t>(GetUnixEpochSeconds()));
}

std::int64_t TimeStamp::Appointment_GetElapsedCycles(std::int64_t cycleLengthSeconds, MakeCurrent makeTimerCurrent,
                                                     std::int64_t nowUnixSeconds) {
  if (!CheckCycleLength(cycleLengthSeconds)) return 0;
  const std::int64_t elapsed = SecondsSince(nowUnixSeconds);
  if (elapsed < 0) return 0;
  if (makeTimerCurrent == MakeCurrent::Yes) Appointment_MakeCurrent(cycleLengthSeconds, nowUnixSeconds);
  return elapsed / cycleLengthSeconds + 1;
}

void TimeStamp::Appointment_MakeCurrent(std::int64_t cycleLengthSeconds) {
  Appointment_MakeCurrent(cycleLengthSeconds, static_cast<std::int64_t>(GetUnixEpochSeconds()));
}

void TimeStamp::Appointment_MakeCurrent(std::int64_t cycleLengthSeconds, std::int64_t nowUnixSeconds) {
  if (!CheckCycleLength(cycleLengthSeconds)) return;
  const std::int64_t elapsed = SecondsSince(nowUnixSeconds);
  if (elapsed < 0) return;
  const std::int64_t next = nowUnixSeconds < 0 ? 0 : nowUnixSeconds;
  std::int64_t target = 0;
  if (__builtin_add_overflow(next, cycleLengthSeconds - elapsed % cycleLengthSeconds, &target))
    target = std::numeric_limits<std::int64_t>::max();
  m_timestamp = static_cast<std::uint64_t>(target);
}

bool TimeStamp::HappenedWithin_Hours(std::int64_t n) const {
  // Full-width arithmetic: a damaged stamp far from now is not taken for a recent one.
  const std::int64_t since = SecondsSince();
  if (since < 0) return false;
  return since <= SaturatingMultiply(n, 3600);
}

}  // namespace ashvale
