#include "core/TimeFormatUtils.h"

#include <chrono>
#include <cmath>

#include "core/TermTable.h"
#include "core/TextFormat.h"

namespace ashvale {

namespace {

constexpr const char* kHourUnit = "Script/Time_Hour_Unit";
constexpr const char* kMinuteUnit = "Script/Time_Minute_Unit";
constexpr const char* kSecondUnit = "Script/Time_Second_Unit";
constexpr const char* kJustNow = "Script/CloudSave_LastSave_JustNow";
constexpr const char* kMinutesSingular = "Script/CloudSave_LastSave_Minutes_Singular";
constexpr const char* kMinutesPlural = "Script/CloudSave_LastSave_Minutes_Plural";
constexpr const char* kHoursSingular = "Script/CloudSave_LastSave_Hours_Singular";
constexpr const char* kHoursPlural = "Script/CloudSave_LastSave_Hours_Plural";
constexpr const char* kDaysSingular = "Script/CloudSave_LastSave_Days_Singular";
constexpr const char* kDaysPlural = "Script/CloudSave_LastSave_Days_Plural";

// The components of a span, each cut towards zero (negative for a negative span).
struct SpanParts {
  std::int64_t days;
  std::int64_t hours;
  std::int64_t minutes;
  std::int64_t seconds;
  explicit SpanParts(TimeSpan span)
      : days(std::chrono::duration_cast<std::chrono::days>(span).count()),
        hours(std::chrono::duration_cast<std::chrono::hours>(span).count() % 24),
        minutes(std::chrono::duration_cast<std::chrono::minutes>(span).count() % 60),
        seconds(std::chrono::duration_cast<std::chrono::seconds>(span).count() % 60) {}
};

}  // namespace

std::int64_t TimeFormatUtils::GetEpochTimeInMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(DateTimeUtils::DeviceUtcNow() - UnixDateTime).count();
}

std::string TimeFormatUtils::Get2DigitsTimeFromSeconds(float seconds) {
  // To the nearest millisecond, held within the range of a span.
  double millis = std::isnan(seconds) ? 0.0 : std::round(static_cast<double>(seconds) * 1000.0);
  constexpr double kLimit = 9.0e14;
  if (millis > kLimit) millis = kLimit;
  if (millis < -kLimit) millis = -kLimit;
  const SpanParts parts{std::chrono::milliseconds(static_cast<std::int64_t>(millis))};
  if (parts.days >= 1) return TextFormat::Format("{0}d {1}h", parts.days, parts.hours);
  if (parts.hours >= 1) return TextFormat::Format("{0}h {1}m", parts.hours, parts.minutes);
  if (parts.minutes >= 1) return TextFormat::Format("{0}m {1}s", parts.minutes, parts.seconds);
  return TextFormat::Format("{0}s", parts.seconds);
}

TimeSpan TimeFormatUtils::GetRelative(UtcDateTime date) {
  return DateTimeUtils::DeviceUtcNow() - date;
}

std::string TimeFormatUtils::AsElapsed(TimeSpan span) {
  const SpanParts parts(span);
  if (parts.days >= 1)
    return parts.days == 1 ? TermTable::Translate(kDaysSingular) : TermTable::Format(kDaysPlural, parts.days);
  if (parts.hours >= 1) {
    return parts.hours == 1 ? TermTable::Translate(kHoursSingular) : TermTable::Format(kHoursPlural, parts.hours);
  }
  if (parts.minutes >= 2) return TermTable::Format(kMinutesPlural, parts.minutes);
  if (parts.minutes == 1) return TermTable::Translate(kMinutesSingular);
  return TermTable::Translate(kJustNow);
}

std::string TimeFormatUtils::AsTimeRemaining(TimeSpan span) {
  const SpanParts parts(span);
  const std::int64_t totalHours = std::chrono::duration_cast<std::chrono::hours>(span).count();
  const std::int64_t totalMinutes = std::chrono::duration_cast<std::chrono::minutes>(span).count();
  const std::int64_t totalSeconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
  if (totalHours >= 1)
    return TermTable::Format(kHourUnit, totalHours) + " " + TermTable::Format(kMinuteUnit, parts.minutes);
  if (totalMinutes >= 1) {
    return TermTable::Format(kMinuteUnit, totalMinutes) + " " +
           TermTable::Format(kSecondUnit, parts.seconds < 0 ? 0 : parts.seconds);
  }
  return TermTable::Format(kSecondUnit, totalSeconds < 0 ? 0 : totalSeconds);
}

}  // namespace ashvale
