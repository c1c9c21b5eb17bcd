#include "core/EventTimeSpanFormat.h"

#include <chrono>

#include "core/TermTable.h"
#include "core/TextFormat.h"

namespace ashvale {
namespace {

struct SpanParts {
  std::int64_t days = 0;
  std::int64_t hours = 0;
  std::int64_t minutes = 0;
  std::int64_t seconds = 0;
  bool negative = false;
};

SpanParts Split(TimeSpan span) {
  SpanParts parts;
  if (span < TimeSpan::zero()) {
    parts.negative = true;
    return parts;
  }
  const auto total = std::chrono::duration_cast<std::chrono::seconds>(span).count();
  parts.days = total / 86400;
  parts.hours = (total / 3600) % 24;
  parts.minutes = (total / 60) % 60;
  parts.seconds = total % 60;
  return parts;
}

std::string Term(std::string_view term, std::int64_t number) {
  return TermTable::Format(term, number);
}

std::string Pair(std::string_view format, const std::string& first, const std::string& second) {
  return TextFormat::Format(format, {first, second});
}

}  // namespace

std::string EventTimeSpanFormat::FormatTimeSpan(TimeSpan span) {
  const SpanParts p = Split(span);
  if (p.negative) return Term("Script/Time_Second_Plural", 0);
  if (p.days >= 1)
    return Pair("{0}{1}", Term("Script/Time_Day_Plural", p.days), Term("Script/Time_Hour_Plural", p.hours));
  if (p.hours >= 1)
    return Pair("{0}{1}", Term("Script/Time_Hour_Plural", p.hours), Term("Script/Time_Minute_Plural", p.minutes));
  if (p.minutes >= 1)
    return Pair("{0}{1}", Term("Script/Time_Minute_Plural", p.minutes), Term("Script/Time_Second_Plural", p.seconds));
  return Term("Script/Time_Second_Plural", p.seconds);
}

std::string EventTimeSpanFormat::FormatTimeSpanWithUnits(TimeSpan span) {
  const SpanParts p = Split(span);
  if (p.negative) return Term("Script/Time_Second_Unit", 0);
  if (p.days >= 1)
    return Pair("{0}, {1}", Term("Script/Time_Day_Unit", p.days), Term("Script/Time_Hour_Unit", p.hours));
  if (p.hours >= 1)
    return Pair("{0} {1}", Term("Script/Time_Hour_Unit", p.hours), Term("Script/Time_Minute_Unit", p.minutes));
  if (p.minutes >= 1)
    return Pair("{0} {1}", Term("Script/Time_Minute_Unit", p.minutes), Term("Script/Time_Second_Unit", p.seconds));
  return Term("Script/Time_Second_Unit", p.seconds);
}

std::string EventTimeSpanFormat::FormatTimeSpanSingleUnit(TimeSpan span) {
  const SpanParts p = Split(span);
  if (p.negative) return Term("Script/Time_Second_Plural", 0);
  if (p.days >= 1) return Term(p.days == 1 ? "Script/Time_Day" : "Script/Time_Day_Plural", p.days);
  if (p.hours >= 1) return Term(p.hours == 1 ? "Script/Time_Hour" : "Script/Time_Hour_Plural", p.hours);
  if (p.minutes >= 1) return Term(p.minutes == 1 ? "Script/Time_Minute" : "Script/Time_Minute_Plural", p.minutes);
  return Term("Script/Time_Second_Plural", p.seconds);
}

}  // namespace ashvale
