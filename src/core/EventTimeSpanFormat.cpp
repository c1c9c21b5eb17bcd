/*
 * Words a time span through translated terms, using its largest non-zero unit and, in most forms,
 * the next smaller one. Split does the arithmetic for them all, and the callers then test days,
 * hours and minutes in that order, falling back to seconds. Negative spans read as zero seconds.
 * Writer gives the same wording as FormatTimeSpan but looks its terms up once, for repeated use.
 */
#include "core/EventTimeSpanFormat.h"

#include <chrono>

#include "core/TermTable.h"
#include "core/TextFormat.h"

namespace ashvale {
namespace {

// Hours stay within 0 to 23, minutes and seconds within 0 to 59, while days have no upper limit.
// When negative is set, the other fields remain 0.
struct SpanParts {
  std::int64_t days = 0;
  std::int64_t hours = 0;
  std::int64_t minutes = 0;
  std::int64_t seconds = 0;
  bool negative = false;
};

SpanParts Split(TimeSpan span) {
  SpanParts parts;
  // Tested before the cut to whole seconds, which rounds toward zero and would hide a negative
  // fraction of a second.
  if (span < TimeSpan::zero()) {
    parts.negative = true;
    return parts;
  }
  const auto total = std::chrono::duration_cast<std::chrono::seconds>(span).count();
  // For 93784 seconds: 1 day; 26 hours in all, leaving 2; 1563 minutes in all, leaving 3; and 4
  // seconds.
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

// The translations are fetched here and kept, so a Writer goes on using the wording of the moment
// it was built; after a change of language a new one is needed.
EventTimeSpanFormat::Writer::Writer()
    : m_day(TermTable::Translate("Script/Time_Day_Plural")),
      m_hour(TermTable::Translate("Script/Time_Hour_Plural")),
      m_minute(TermTable::Translate("Script/Time_Minute_Plural")),
      m_second(TermTable::Translate("Script/Time_Second_Plural")) {}

bool EventTimeSpanFormat::Writer::Write(TimeSpan span, std::string& out) const {
  const SpanParts p = Split(span);
  // Seconds are the default and stand alone; a null second means that no smaller unit follows.
  const std::string* first = &m_second;
  const std::string* second = nullptr;
  std::int64_t a = p.seconds;
  std::int64_t b = 0;
  if (p.negative) {
    a = 0;
  } else if (p.days >= 1) {
    // The smaller unit is written even at zero: exactly 3600 seconds gives 1 hour and 0 minutes.
    first = &m_day, second = &m_hour, a = p.days, b = p.hours;
  } else if (p.hours >= 1) {
    first = &m_hour, second = &m_minute, a = p.hours, b = p.minutes;
  } else if (p.minutes >= 1) {
    first = &m_minute, second = &m_second, a = p.minutes, b = p.seconds;
  }
  out.clear();
  try {
    const FormatArg firstArg(a);
    // Each term is formatted separately with a single argument, so both use placeholder {0} for
    // their own number.
    TextFormat::AppendFormat(out, *first, std::span<const FormatArg>(&firstArg, 1));
    if (second) {
      const FormatArg secondArg(b);
      TextFormat::AppendFormat(out, *second, std::span<const FormatArg>(&secondArg, 1));
    }
  } catch (const std::exception&) {
    // A malformed translation can fail after part of the text was appended; clearing leaves the
    // caller with an empty string, not half a time.
    out.clear();
    return false;
  }
  return true;
}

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
  // The rest is dropped, not rounded: 47 hours gives 1 day. A count of exactly 1 picks the
  // singular term, except for seconds, which use the plural term throughout.
  if (p.days >= 1) return Term(p.days == 1 ? "Script/Time_Day" : "Script/Time_Day_Plural", p.days);
  if (p.hours >= 1) return Term(p.hours == 1 ? "Script/Time_Hour" : "Script/Time_Hour_Plural", p.hours);
  if (p.minutes >= 1) return Term(p.minutes == 1 ? "Script/Time_Minute" : "Script/Time_Minute_Plural", p.minutes);
  return Term("Script/Time_Second_Plural", p.seconds);
}

}  // namespace ashvale
