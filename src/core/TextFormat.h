#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ashvale {

// A composite format text that cannot be applied: a malformed item, an index outside the arguments,
// or a format specifier the value does not accept.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FormatArg;

// Types of higher layers opt in to formatting by providing, next to the type, a free function
// `std::string FormatText(const T&)` (found by argument-dependent lookup); enumerations use it to
// write their member names.
template <class T>
concept HasFormatText = requires(const T& value) {
  { FormatText(value) } -> std::convertible_to<std::string>;
};

// One argument of a composite format. Text arguments built from a string_view, a C string or an
// lvalue std::string refer to the caller's characters and must not outlive them; rvalue strings and
// converted values are owned.
class FormatArg {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Signed, Unsigned, Single, Double, Text, DateTime };

  FormatArg() noexcept = default;
  FormatArg(std::nullptr_t) noexcept {}
  FormatArg(bool value) noexcept : m_kind(Kind::Bool) { m_value.b = value; }
  FormatArg(char value) : m_kind(Kind::Text), m_owned(1, value), m_ownsText(true) {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
           !std::same_as<T, char16_t> && !std::same_as<T, char32_t>) FormatArg(T value)
  noexcept : m_bits(static_cast<std::uint8_t>(sizeof(T) * 8)) {
    if constexpr (std::is_signed_v<T>) {
      m_kind = Kind::Signed;
      m_value.i = value;
    } else {
      m_kind = Kind::Unsigned;
      m_value.u = value;
    }
  }
  FormatArg(float value) noexcept : m_kind(Kind::Single) { m_value.d = value; }
  FormatArg(double value) noexcept : m_kind(Kind::Double) { m_value.d = value; }
  FormatArg(const char* text) noexcept : m_kind(text ? Kind::Text : Kind::Null), m_view(text ? text : "") {}
  FormatArg(std::string_view text) noexcept : m_kind(Kind::Text), m_view(text) {}
  FormatArg(const std::string& text) noexcept : m_kind(Kind::Text), m_view(text) {}
  FormatArg(std::string&& text) : m_kind(Kind::Text), m_owned(std::move(text)), m_ownsText(true) {}
  // A calendar time in UTC: its fields are written as they stand.
  template <class Duration>
  FormatArg(std::chrono::sys_time<Duration> time) noexcept : m_kind(Kind::DateTime), m_dateKind(DateKind::Utc) {
    m_value.i = std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
  }
  // A local wall-clock time: its fields are written as they stand.
  template <class Duration>
  FormatArg(std::chrono::local_time<Duration> time) noexcept : m_kind(Kind::DateTime), m_dateKind(DateKind::Local) {
    m_value.i = std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
  }
  // An exception reads as its type's full name, ": " and its message.
  FormatArg(const std::exception& error);
  template <class T>
  requires(HasFormatText<T> && !std::derived_from<T, std::exception>) FormatArg(const T& value)
      : m_kind(Kind::Text), m_owned(FormatText(value)), m_ownsText(true) {}

  FormatArg(const FormatArg& other);
  FormatArg(FormatArg&& other) noexcept;
  FormatArg& operator=(const FormatArg& other);
  FormatArg& operator=(FormatArg&& other) noexcept;
  ~FormatArg() = default;

  Kind GetKind() const { return m_kind; }
  bool IsNull() const { return m_kind == Kind::Null; }
  bool AsBool() const { return m_value.b; }
  std::int64_t AsSigned() const { return m_value.i; }
  std::uint64_t AsUnsigned() const { return m_value.u; }
  double AsDouble() const { return m_value.d; }
  std::string_view AsText() const { return m_ownsText ? std::string_view(m_owned) : m_view; }
  // 100-nanosecond ticks since 1970-01-01 00:00:00 of the value's own calendar.
  std::int64_t AsTicks() const { return m_value.i; }
  bool IsUtc() const { return m_dateKind == DateKind::Utc; }
  // Width in bits of the integer type the value came from (hexadecimal writes negatives in it).
  int Bits() const { return m_bits; }

  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

 private:
  enum class DateKind : std::uint8_t { Unspecified, Utc, Local };
  union Value {
    bool b;
    std::int64_t i;
    std::uint64_t u;
    double d;
  };

  Kind m_kind = Kind::Null;
  DateKind m_dateKind = DateKind::Unspecified;
  std::uint8_t m_bits = 0;
  Value m_value{};
  std::string_view m_view;
  std::string m_owned;
  bool m_ownsText = false;
};

using FormatArgs = std::vector<FormatArg>;

// The culture-invariant composite formatter: "{index[,alignment][:format]}" items with "{{" and "}}"
// for literal braces; standard and custom numeric formats ("n0", "F6", "#.00", "0.0", "# ##0", "X2",
// "R" ...), standard and custom date and time formats ("yyyy-MM-dd HH:mm:ss", "HH:mm:ss.ffff",
// "yyMMdd_HHmmss", "dd/MM/yyyy", "s" ...), the point as decimal separator, the comma as group
// separator and "NaN", "Infinity", "-Infinity" for the special floats. Floats carry 7 significant
// digits and doubles 15, rounded half away from zero. Every failure is a FormatError.
class TextFormat {
 public:
  static std::string Format(std::string_view format, std::span<const FormatArg> args);
  static std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
  }
  template <class... Args>
  requires(sizeof...(Args) > 0 && (!std::same_as<std::remove_cvref_t<Args>, FormatArgs> && ...)) static std::string
      Format(std::string_view format, const Args&... args) {
    const FormatArg array[] = {FormatArg(args)...};
    return Format(format, std::span<const FormatArg>(array, sizeof...(Args)));
  }
  static void AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args);

  // The value's text form under a format specifier, as one format item would write it; an empty
  // specifier gives the default text form.
  static std::string FormatValue(const FormatArg& value, std::string_view specifier = {});
  static void AppendValue(std::string& out, const FormatArg& value, std::string_view specifier = {});
  // The default text form ("True"/"False", decimal integers, 7 or 15 significant digits for floats,
  // "MM/dd/yyyy HH:mm:ss" for dates, the empty text for null).
  static std::string ToText(const FormatArg& value) { return FormatValue(value); }
};

}  // namespace ashvale
