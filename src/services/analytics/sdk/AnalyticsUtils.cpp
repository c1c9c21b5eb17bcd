/*
 * Supplies the event SDK with its clock and with the text form of a UTC offset.
 */
#include "services/analytics/sdk/AnalyticsUtils.h"

#include <cstdio>

#include "core/DateTimeUtils.h"

namespace ashvale {

std::int64_t AnalyticsUtils::GetTime() { return DateTimeUtils::GetCurrentEpochSeconds(); }

std::string AnalyticsUtils::FormatUtcOffset(std::int64_t offsetSeconds) {
  const bool negative = offsetSeconds < 0;
  // The sign is split off first, since division would otherwise put a minus into each part: -12600
  // gives "-03:30:00".
  const std::int64_t magnitude = negative ? -offsetSeconds : offsetSeconds;
  char text[32];
  std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", negative ? "-" : "",
                static_cast<long long>(magnitude / 3600), static_cast<long long>(magnitude / 60 % 60),
                static_cast<long long>(magnitude % 60));
  return text;
}

}  // namespace ashvale
