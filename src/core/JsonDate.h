#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace ashvale {

// The JSON text of a point in time: ISO 8601 UTC, "yyyy-MM-ddTHH:mm:ss" followed by up to seven
// fraction digits (trailing zeros dropped, no dot when there is no fraction) and "Z".
class JsonDate {
 public:
  // Tenths of a microsecond: seven fraction digits, and room for the years 1 to 9999.
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  using Time = std::chrono::sys_time<Ticks>;
  static constexpr std::chrono::sys_seconds kMin{std::chrono::seconds{-62'135'596'800}};  // 0001-01-01T00:00:00Z
  static constexpr std::chrono::sys_seconds kMax{std::chrono::seconds{253'402'300'799}};  // 9999-12-31T23:59:59Z

  // Years outside 1..9999 have no text: none.
  static std::optional<std::string> Format(Time time);
  // Reads the form above, with 1 to 9 fraction digits (beyond seven they are dropped) and "Z", an
  // offset "+hh:mm"/"-hh:mm" or no zone (read as UTC). Anything else, or an impossible date or one
  // outside the years 1..9999 once the offset is applied, gives none.
  static std::optional<Time> Parse(std::string_view text);
};

}  // namespace ashvale
