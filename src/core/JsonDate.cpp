/*
 * Converts by hand between tick counts and date text. Parsing moves one position from left to
 * right through date, time, optional fraction and optional zone, gives up at the first mismatch,
 * and applies the zone last. Both directions enforce the same range of years.
 */
#include "core/JsonDate.h"

#include <cstdio>

namespace ashvale {

using namespace std::chrono;

namespace {

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t count, int& value) {
  if (pos + count > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // The position advances only when all the digits were read.
  pos += count;
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::optional<std::string> JsonDate::Format(Time time) {
  // kMax is a whole second, so the bound lies one second later to admit the fractions of the last
  // one.
  if (time < kMin || time >= kMax + seconds{1}) return std::nullopt;
  // Rounds down, not toward zero, so times before 1970 keep a positive clock: one tick before the
  // epoch gives 1969-12-31 and 23:59:59.9999999.
  const auto midnight = floor<days>(time);
  const year_month_day date{midnight};
  const hh_mm_ss<Ticks> clock{time - midnight};
  const auto ticks = clock.subseconds().count();

  char buffer[40];
  int length = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", int(date.year()),
                             unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                             int(clock.minutes().count()), int(clock.seconds().count()));
  std::string text(buffer, static_cast<std::size_t>(length));
  if (ticks > 0) {
    length = std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(ticks));
    std::string fraction(buffer, static_cast<std::size_t>(length));
    // A quarter second is 2500000 ticks, printed as ".2500000" and cut to ".25". The nonzero count
    // guarantees a digit after the dot.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    text += fraction;
  }
  text += 'Z';
  return text;
}

std::optional<JsonDate::Time> JsonDate::Parse(std::string_view text) {
  std::size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, mo) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d) || !Expect(text, pos, 'T') ||
      !ReadDigits(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mi) ||
      !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, s)) {
    return std::nullopt;
  }
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Refuses year 0000, February 30, hour 24 and a leap second written as 60.
  if (y < 1 || !date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;

  Ticks fraction{0};
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    std::size_t digits = 0;
    long long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      if (digits < 9) {
        value = value * 10 + (text[pos] - '0');
        ++digits;
      } else {
        return std::nullopt;  // more precision than a nanosecond
      }
      ++pos;
    }
    if (digits == 0) return std::nullopt;
    // Scales to nanoseconds, then to ticks: ".25" gives 25, 250000000, then 2500000 ticks.
    for (std::size_t i = digits; i < 9; ++i) value *= 10;
    fraction = Ticks{value / 100};
  }

  minutes offset{0};
  if (pos < text.size()) {
    const char zone = text[pos++];
    if (zone == 'Z') {
      // UTC
    } else if (zone == '+' || zone == '-') {
      int oh = 0, om = 0;
      if (!ReadDigits(text, pos, 2, oh) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, om) || oh > 23 ||
          om > 59) {
        return std::nullopt;
      }
      offset = hours{oh} + minutes{om};
      if (zone == '-') offset = -offset;
    } else {
      return std::nullopt;
    }
  }
  // Text left after the zone makes the whole date invalid.
  if (pos != text.size()) return std::nullopt;

  // The offset is subtracted to reach UTC: 12:00+02:00 is 10:00Z. This can leave the valid years,
  // hence the check that follows.
  const Time time = sys_days{date} + hours{h} + minutes{mi} + seconds{s} + fraction - offset;
  if (time < kMin || time >= kMax + seconds{1}) return std::nullopt;
  return time;
}

}  // namespace ashvale
