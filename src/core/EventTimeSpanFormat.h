#pragma once

#include <string>

#include "core/DateTimeUtils.h"

namespace ashvale {

// Time spans as the event screens show them, from the localised time terms: whole days, then the
// hour, minute and second parts. A negative span reads as zero seconds.
//   FormatTimeSpan:           "{0}{1}" of the plural terms of the two largest units ("Script/Time_Day_Plural", ...)
//   FormatTimeSpanWithUnits:  the unit terms, "{0}, {1}" after days and "{0} {1}" otherwise
//   FormatTimeSpanSingleUnit: the largest unit alone, singular for exactly one day, hour or minute
// Seconds always use the plural term.
class EventTimeSpanFormat {
 public:
  // FormatTimeSpan's text for a refresh that runs again and again: the terms are translated once,
  // and the text is written into a string kept by the caller, which needs no new memory once it
  // has held a text as long.
  class Writer {
   public:
    Writer();
    // Replaces out with the span's text; false (out emptied) when a term's format cannot be used.
    bool Write(TimeSpan span, std::string& out) const;

   private:
    std::string m_day;
    std::string m_hour;
    std::string m_minute;
    std::string m_second;
  };

  static std::string FormatTimeSpan(TimeSpan span);
  static std::string FormatTimeSpanWithUnits(TimeSpan span);
  static std::string FormatTimeSpanSingleUnit(TimeSpan span);
};

}  // namespace ashvale
