#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

// A JSON number that does not stand for a value of the integer it is read into: a fraction, a
// number out of its range, or no number at all. The message names the member, never the value.
class JsonIntegerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The one way a JSON number of outside or stored data becomes an integer: the value of T it stands
// for, or none when it is no number, has a fraction, or lies outside T's range. Casting a double
// outside the target's range is undefined, and nlohmann's get<int>() truncates and wraps, so every
// reader goes through here (or ReadJsonInteger) instead. It lives in the lowest layer so that the
// game-server client and the preferences reach it too; core/JsonInteger.h names it for the rest.
template <class T, class Json>
std::optional<T> JsonIntegerOf(const Json& value) noexcept {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "JsonIntegerOf reads integers");
  if (value.is_number_unsigned()) {
    const auto number = value.template get<std::uint64_t>();
    if (!std::in_range<T>(number)) return std::nullopt;
    return static_cast<T>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.template get<std::int64_t>();
    if (!std::in_range<T>(number)) return std::nullopt;
    return static_cast<T>(number);
  }
  if (value.is_number_float()) {
    const double number = value.template get<double>();
    if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
    // min is a power of two (or zero) and max + 1 one too: both are exact as doubles, unlike max
    // of a 64-bit type.
    constexpr double kLow = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double kPastHigh = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (number < kLow || number >= kPastHigh) return std::nullopt;
    return static_cast<T>(number);
  }
  return std::nullopt;
}

// Why `value` does not read as a T: "is not a number", "is not a whole number" or "is outside the
// range of a 32-bit integer" (with the signedness).
template <class T, class Json>
std::string JsonIntegerFault(const Json& value) {
  if (!value.is_number()) return "is not a number";
  if (value.is_number_float()) {
    const double number = value.template get<double>();
    if (std::isfinite(number) && std::trunc(number) != number) return "is not a whole number";
  }
  return std::string("is outside the range of ") + (std::is_signed_v<T> ? "a " : "an unsigned ") +
         std::to_string(sizeof(T) * 8) + "-bit integer";
}

// JsonIntegerOf, failing with JsonIntegerError naming `member` ("\"stars\" is not a whole number").
template <class T, class Json>
T ReadJsonInteger(const Json& value, std::string_view member) {
  if (const std::optional<T> number = JsonIntegerOf<T>(value)) return *number;
  throw JsonIntegerError("\"" + std::string(member) + "\" " + JsonIntegerFault<T>(value));
}

}  // namespace platform
