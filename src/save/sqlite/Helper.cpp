#include "save/sqlite/Helper.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <type_traits>

namespace ashvale {

namespace {

template <typename Number>
std::string FiniteNumberLiteral(Number value) {
  if (!std::isfinite(value)) throw std::invalid_argument("[SQLITE] a number that is not finite has no SQL literal");
  return SqliteValueText(SqliteValue(value));
}

template <typename Duration>
std::string DateTimeLiteral(std::chrono::time_point<std::chrono::system_clock, Duration> value) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(value);
  const auto day = std::chrono::floor<std::chrono::days>(seconds);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{seconds - day};
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "'%04d-%02u-%02u %02d:%02d:%02d'", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return buffer;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string Helper::ApplyAsAlias(const std::string& expression, const std::string& alias) {
  return alias.empty() ? expression : expression + " AS " + alias;
}

std::string Helper::ApplyFieldAlias(const std::string& expression, const std::string& alias) {
  return alias.empty() ? expression : alias + "." + expression;
}

std::string Helper::ApplyTableAlias(const std::string& expression, const std::string& alias) {
  return alias.empty() ? expression : expression + " " + alias;
}

std::string Helper::ApplyLiteral(std::string_view value) {
  if (value.find('\0') != std::string_view::npos) {
    throw std::invalid_argument("[SQLITE] a text holding a NUL has no SQL literal; bind it as a parameter");
  }
  std::string literal;
  literal.reserve(value.size() + 2);
  literal += '\'';
  for (const char c : value) {
    literal += c;
    if (c == '\'') literal += '\'';
  }
  literal += '\'';
  return literal;
}

std::string Helper::ApplyLiteral(bool value) {
  return value ? "1" : "0";
}

std::string Helper::ApplyLiteral(std::int32_t value) {
  return std::to_string(value);
}

std::string Helper::ApplyLiteral(float value) {
  return FiniteNumberLiteral(value);
}

std::string Helper::ApplyLiteral(double value) {
  return FiniteNumberLiteral(value);
}

std::string Helper::ApplyLiteral(UtcDateTime value) {
  return DateTimeLiteral(value);
}

std::string Helper::ApplyLiteral(LocalDateTime value) {
  // The wall-clock reading as it stands: no zone conversion.
  return DateTimeLiteral(std::chrono::sys_time<DateTicks>(value.time_since_epoch()));
}

std::string Helper::ApplyLiteral(const SqliteValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return "NULL";
        } else if constexpr (std::is_same_v<Held, std::int64_t>) {
          return std::to_string(held);
        } else {
          return ApplyLiteral(held);
        }
      },
      value);
}

std::string Helper::LeftLogicalOprTrim(const std::string& token) {
  std::size_t first = 0;
  std::size_t last = token.size();
  while (first < last && IsBlank(token[first])) ++first;
  while (last > first && IsBlank(token[last - 1])) --last;
  const std::string trimmed = token.substr(first, last - first);

  // Remove "AND" or "OR" followed by white space at the start of the text and after each line feed.
  std::string result;
  result.reserve(trimmed.size());
  std::size_t i = 0;
  bool lineStart = true;
  while (i < trimmed.size()) {
    if (lineStart) {
      lineStart = false;
      for (const std::string_view keyword : {std::string_view("AND"), std::string_view("OR")}) {
        if (trimmed.compare(i, keyword.size(), keyword) == 0 && i + keyword.size() < trimmed.size() &&
            IsBlank(trimmed[i + keyword.size()])) {
          i += keyword.size();
          while (i < trimmed.size() && IsBlank(trimmed[i])) ++i;
          // A match that ended on a line feed leaves the text after it at a line start.
          lineStart = trimmed[i - 1] == '\n';
          break;
        }
      }
      continue;
    }
    result += trimmed[i];
    lineStart = trimmed[i] == '\n';
    ++i;
  }
  return result;
}

}  // namespace ashvale
