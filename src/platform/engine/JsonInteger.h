#pragma once

#include <charconv>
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
// A double as the integer of T it stands for: none when it is not finite, has a fraction or lies
// outside T's range. Any float that becomes an integer (a product, a quotient, a rounded value)
// goes through here: casting one outside the target's range is undefined.
template <class T>
std::optional<T> IntegerOfDouble(double number) noexcept {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "IntegerOfDouble makes integers");
  if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
  // min is a power of two (or zero) and max + 1 one too: both are exact as doubles, unlike max of
  // a 64-bit type.
  constexpr double kLow = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double kPastHigh = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
  if (number < kLow || number >= kPastHigh) return std::nullopt;
  return static_cast<T>(number);
}

// A double as the nearest float: none when it is not finite or lies outside float's range, where
// converting it is undefined (a stored or served 1e300 would otherwise become anything).
inline std::optional<float> FloatOfDouble(double number) noexcept {
  if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
    return std::nullopt;
  return static_cast<float>(number);
}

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
  if (value.is_number_float()) return IntegerOfDouble<T>(value.template get<double>());
  return std::nullopt;
}

// JsonIntegerOf within the range the field can take: none outside [low, high] as well.
template <class T, class Json>
std::optional<T> JsonIntegerOf(const Json& value, T low, T high) noexcept {
  const std::optional<T> number = JsonIntegerOf<T>(value);
  if (!number || *number < low || *number > high) return std::nullopt;
  return number;
}

// The integer a text holds, as stored rows and some servers write numbers ("42", "-7"): the whole
// text is one decimal integer of T's range, no blank, sign "+" or fraction. None otherwise.
template <class T>
std::optional<T> IntegerOfText(std::string_view text) noexcept {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "IntegerOfText reads integers");
  T number{};
  const char* end = text.data() + text.size();
  const auto [at, fault] = std::from_chars(text.data(), end, number);
  if (text.empty() || fault != std::errc() || at != end) return std::nullopt;
  return number;
}

// JsonIntegerOf that takes a text holding an integer (IntegerOfText) as that integer too.
template <class T, class Json>
std::optional<T> JsonIntegerOrTextOf(const Json& value) noexcept {
  if (value.is_string()) return IntegerOfText<T>(value.template get_ref<const typename Json::string_t&>());
  return JsonIntegerOf<T>(value);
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

// ReadJsonInteger within [low, high]: a number of T outside it fails as "is outside the range of
// the field" (the bounds are the field's, not the value, so they may be named).
template <class T, class Json>
T ReadJsonInteger(const Json& value, std::string_view member, T low, T high) {
  const T number = ReadJsonInteger<T>(value, member);
  if (number < low || number > high)
    throw JsonIntegerError("\"" + std::string(member) + "\" is outside the range of the field (" +
                           std::to_string(low) + " to " + std::to_string(high) + ")");
  return number;
}

// Arithmetic on integers read from outside or stored data: the exact result, or none when it
// overflows T.
template <class T>
std::optional<T> CheckedAdd(T a, T b) noexcept {
  T sum{};
  if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
  return sum;
}
template <class T>
std::optional<T> CheckedSubtract(T a, T b) noexcept {
  T difference{};
  if (__builtin_sub_overflow(a, b, &difference)) return std::nullopt;
  return difference;
}
template <class T>
std::optional<T> CheckedMultiply(T a, T b) noexcept {
  T product{};
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

// The same held at T's edge where a result past it keeps its meaning (a sum of scores, a count).
template <class T>
T SaturatingAdd(T a, T b) noexcept {
  if (const std::optional<T> sum = CheckedAdd(a, b)) return *sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}
template <class T>
T SaturatingSubtract(T a, T b) noexcept {
  if (const std::optional<T> difference = CheckedSubtract(a, b)) return *difference;
  return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace platform
