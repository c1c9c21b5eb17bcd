/*
 * Checks the text that TextFormat::Format builds from composite format strings, mostly through
 * tables of format, value and expected text. Numbers, default float forms and dates go through
 * RunCases, which formats one argument per row. Direct calls cover what a row cannot hold, such as
 * several arguments, none, or a format that must throw. The last test shows how a type brings its
 * own text form.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/TextFormat.h"

namespace ashvale {
namespace {

using namespace std::chrono;

sys_time<microseconds> Utc(int y, unsigned mo, unsigned d, int h, int mi, int s, int micros = 0) {
  return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s) + microseconds(micros);
}

struct Case {
  const char* format;
  FormatArg value;
  const char* expected;
};

void RunCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    // Rows share one assertion line, so the trace is what names the failing row.
    SCOPED_TRACE(std::string(c.format) + " -> " + c.expected);
    EXPECT_EQ(TextFormat::Format(c.format, {c.value}), c.expected);
  }
}

TEST(TextFormatTest, NumbersUseTheInvariantCultureAndRoundHalfAwayFromZero) {
  // In custom formats a trailing comma divides by 1000, so two turn 12345678 into 12, while a
  // percent sign multiplies by 100. A dot is the decimal point, so #.##0 prints 1500 as 1500.000.
  // Hex output follows the width of the argument's type: -1 is ff as int8_t but FFFFFFFF as int.
  RunCases({
      {"{0:n0}", 1234567, "1,234,567"},
      {"{0:n0}", -1234, "-1,234"},
      {"{0:n0}", 0, "0"},
      {"{0:n0}", 2.5, "3"},
      {"{0:n0}", -2.5, "-3"},
      {"{0:n0}/{0:n0}", 999, "999/999"},
      {"{0:N2}", 1234.5, "1,234.50"},
      {"{0:N2}", -0.001, "0.00"},
      {"{0:N}", 12, "12.00"},
      {"{0:#.00}", 0.0, ".00"},
      {"{0:#.00}", 0.5, ".50"},
      {"{0:#.00}", 59.944, "59.94"},
      {"{0:#.00}", 12.345, "12.35"},
      {"{0:0.0}%", 12.5, "12.5%"},
      {"{0:0.0}", 0.125, "0.1"},
      {"{0:0.0}", 0.05, "0.1"},
      {"x{0:0.0}", 1.5f, "x1.5"},
      {"{0:# ##0}", 1234567, "1234 567"},
      {"{0:# ##0}", 12, " 12"},
      {"{0:#.##0}", 1500, "1500.000"},
      {"{0:#,##0}", 1234567, "1,234,567"},
      {"{0:0,,}", 12345678, "12"},
      {"{0:0;(0);zero}", -5, "(5)"},
      {"{0:0;(0);zero}", 0, "zero"},
      {"{0:0.00;(0.00)}", -0.001, "0.00"},
      {"{0:00.0%}", 0.256, "25.6%"},
      {"{0:0.0E+00}", 12345.0, "1.2E+04"},
      {"{0:'#'0}", 7, "#7"},
      {"{0:f6}", 59.94f, "59.940000"},
      {"{0:F6}", 0.0, "0.000000"},
      {"{0:F2}", 1.005, "1.01"},
      {"{0:F0}", 0.5, "1"},
      {"{0:F1}", -0.04, "0.0"},
      {"{0:D3}", 7, "007"},
      {"{0:D3}", -7, "-007"},
      {"{0:X2}", 255, "FF"},
      {"{0:x}", static_cast<std::int8_t>(-1), "ff"},
      {"{0:X}", -1, "FFFFFFFF"},
      {"{0:x2}", static_cast<std::uint8_t>(10), "0a"},
      {"{0:P}", 0.5, "50.00 %"},
      {"{0:P1}", 0.1234, "12.3 %"},
      {"{0:E}", 1234.5678, "1.234568E+003"},
      {"{0:e2}", -0.000123, "-1.23e-004"},
      {"{0:G3}", 12345, "1.23E+04"},
      {"{0:G}", 0.0001, "0.0001"},
  });
}

// Exponent form starts once the exponent reaches the digit count: 1234567.0f stays plain and 1e7f
// becomes 1E+07, while for doubles the switch comes at 1e15. At the small end 0.00001 already
// gives 1E-05. R adds digits only when they are needed to read the same value back, so 0.1f stays
// 0.1 but a third as float takes nine digits.
TEST(TextFormatTest, DefaultTextFormsOfFloatsCarrySevenOrFifteenDigits) {
  RunCases({
      {"{0}", 0.1f, "0.1"},
      {"{0}", 1.0f / 3.0f, "0.3333333"},
      {"{0}", 0.1, "0.1"},
      {"{0}", 1.0 / 3.0, "0.333333333333333"},
      {"{0}", 123.456, "123.456"},
      {"{0}", -2.0, "-2"},
      {"{0}", -0.0, "0"},
      {"{0}", 1e15, "1E+15"},
      {"{0}", 1e14, "100000000000000"},
      {"{0}", 0.00001, "1E-05"},
      {"{0}", 1e7f, "1E+07"},
      {"{0}", 1234567.0f, "1234567"},
      {"{0}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {"{0}", std::numeric_limits<float>::infinity(), "Infinity"},
      {"{0}", -std::numeric_limits<double>::infinity(), "-Infinity"},
      {"{0:R}", 0.1f, "0.1"},
      {"{0:R}", 1.0f / 3.0f, "0.333333343"},
      {"{0:R}", -1.0f / 3.0f, "-0.333333343"},
      {"{0:R}", 1e-5f, "1E-05"},
      {"{0:R}", 0.1 + 0.2, "0.30000000000000004"},
      {"{0}", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {"{0}", std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
  });
}

TEST(TextFormatTest, DatesAndTimes) {
  const auto t = Utc(2024, 5, 1, 13, 45, 10, 123456);
  // Fractions are cut, not rounded: 123456 microseconds give .1234 with ffff. FFF drops trailing
  // zeros, and the point too when nothing is left, so a whole second prints as 07. The 1969 row
  // lies one second before the epoch and must round down to its own day. Local times are accepted
  // as well as UTC ones.
  RunCases({
      {"{0:yyyy-MM-dd HH:mm:ss}", t, "2024-05-01 13:45:10"},
      {"[{0:HH:mm:ss.ffff}]", t, "[13:45:10.1234]"},
      {"av_runtime_{0:yyMMdd_HHmmss}.log", t, "av_runtime_240501_134510.log"},
      {"{0:yy/MM/dd}", t, "24/05/01"},
      {"{0:dd_MM_yyyy}", t, "01_05_2024"},
      {"{0:dd/MM/yyyy}", t, "01/05/2024"},
      {"{0:hh:mm:ss}", t, "01:45:10"},
      {"{0:H:mm}", Utc(2024, 5, 1, 9, 5, 0), "9:05"},
      {"{0:h tt}", Utc(2024, 5, 1, 0, 5, 0), "12 AM"},
      {"{0:ddd, MMM d}", t, "Wed, May 1"},
      {"{0:dddd MMMM}", t, "Wednesday May"},
      {"{0:ss.FFF}", Utc(2024, 5, 1, 0, 0, 7), "07"},
      {"{0:ss.FFF}", Utc(2024, 5, 1, 0, 0, 7, 120000), "07.12"},
      {"{0:s}", t, "2024-05-01T13:45:10"},
      {"{0:u}", t, "2024-05-01 13:45:10Z"},
      {"{0:o}", t, "2024-05-01T13:45:10.1234560Z"},
      {"{0:'at' HH\\h}", t, "at 13h"},
      {"{0}", t, "05/01/2024 13:45:10"},
      {"{0:yyyy-MM-dd}", Utc(1969, 12, 31, 23, 59, 59), "1969-12-31"},
      {"{0:yyyy-MM-dd HH:mm:ss}", local_days(year(2023) / 1 / 2) + hours(3), "2023-01-02 03:00:00"},
  });
}

TEST(TextFormatTest, CompositeItemsEscapesAlignmentAndOtherValues) {
  EXPECT_EQ(TextFormat::Format("{{0}} {0}", 5), "{0} 5");
  EXPECT_EQ(TextFormat::Format("[{0,5}] [{0,-5}]", 42), "[   42] [42   ]");
  // The width applies to the finished text: 1,234 has five characters, so one space is added.
  EXPECT_EQ(TextFormat::Format("[{0,6:n0}]", 1234), "[ 1,234]");
  EXPECT_EQ(TextFormat::Format("{1} {0}", "a", std::string("b")), "b a");
  // An empty argument prints as nothing, but it still fills its index, unlike a missing one, which
  // throws.
  EXPECT_EQ(TextFormat::Format("<{0}>", FormatArg()), "<>");
  EXPECT_EQ(TextFormat::Format("{0} {1}", true, false), "True False");
  EXPECT_EQ(TextFormat::Format("{0}", 'x'), "x");
  // Text ignores a numeric format instead of failing.
  EXPECT_EQ(TextFormat::Format("{0:n0}", "text"), "text");
  EXPECT_EQ(TextFormat::Format("{0}", std::runtime_error("boom")), "std.runtime_error: boom");
  EXPECT_EQ(TextFormat::Format("no items", {}), "no items");
  EXPECT_EQ(TextFormat::Format("{0 }", 3), "3");
}

TEST(TextFormatTest, MalformedFormatsRaiseFormatError) {
  const std::vector<const char*> bad = {"{1}", "{0", "}", "a } b", "{x}", "{-1}", "{0:{}", "{0,}", "{0,x}"};
  // Each format gets one argument, so {1} fails for its index and the others for their syntax.
  for (const char* format : bad) {
    SCOPED_TRACE(format);
    EXPECT_THROW(TextFormat::Format(format, {FormatArg(1)}), FormatError);
  }
  // D takes integers only, so a double is refused even though the letter is known.
  EXPECT_THROW(TextFormat::Format("{0:D2}", 1.5), FormatError);
  EXPECT_THROW(TextFormat::Format("{0:Q}", 1), FormatError);
  EXPECT_THROW(TextFormat::Format("{0:Q}", Utc(2024, 1, 1, 0, 0, 0)), FormatError);
  // Eight f's are one more than the seven fraction digits a date format can give.
  EXPECT_THROW(TextFormat::Format("{0:ffffffff}", Utc(2024, 1, 1, 0, 0, 0)), FormatError);
  EXPECT_THROW(TextFormat::Format("{0}", {}), FormatError);
}

enum class Fruit { Apple, Pear };
// Sits in the same namespace as Fruit so that argument-dependent lookup can find it from the
// formatter's header, which is included before this declaration.
std::string FormatText(Fruit fruit) {
  return fruit == Fruit::Apple ? "Apple" : "Pear";
}

TEST(TextFormatTest, TypesWithAFormatTextFunctionFormatByIt) {
  EXPECT_EQ(TextFormat::Format("{0}/{1}", Fruit::Apple, Fruit::Pear), "Apple/Pear");
}

}  // namespace
}  // namespace ashvale
