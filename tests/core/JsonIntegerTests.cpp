/*
 * Checks which JSON values and doubles may become integers or floats, and the arithmetic used on
 * values once read. Refusal takes two forms: JsonIntegerOf returns nullopt, while ReadJsonInteger
 * throws a JsonIntegerError naming the member and the reason. JsonIntegerOrTextOf also takes
 * integers written inside JSON strings, and IntegerOfDouble and FloatOfDouble work on bare
 * doubles. The tables concentrate on the edges of each type, where a plain cast would round, wrap
 * or be undefined.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/JsonInteger.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

// One JSON text with the result expected for each target type; nullopt means the value is refused.
struct IntegerCase {
  const char* text;
  std::optional<std::int32_t> int32;
  std::optional<std::int64_t> int64;
  std::optional<std::uint32_t> uint32;
};

// The edges of each range, written as the integers and as the doubles a JSON writer may produce.
TEST(JsonIntegerTest, WholeNumbersInRangeReadAndEverythingElseIsRefused) {
  constexpr auto kNone = std::nullopt;
  // The parser stores a number with a point or exponent as a double, so "1e2" and "-0.0" test
  // whole doubles. 2^63 written as an integer is stored unsigned and must not wrap to a negative
  // value. As a double, -2^63 is exact and fits 64 bits, whereas +2^63 is one too many.
  const IntegerCase cases[] = {
      {"0", 0, 0, 0u},
      {"-0.0", 0, 0, 0u},
      {"2147483647", 2147483647, 2147483647, 2147483647u},
      {"2147483648", kNone, 2147483648, 2147483648u},
      {"-2147483648", std::numeric_limits<std::int32_t>::min(), -2147483648LL, kNone},
      {"-2147483649", kNone, -2147483649LL, kNone},
      {"2147483647.0", 2147483647, 2147483647, 2147483647u},
      {"2147483648.0", kNone, 2147483648, 2147483648u},
      {"-2147483648.0", std::numeric_limits<std::int32_t>::min(), -2147483648LL, kNone},
      {"-2147483649.0", kNone, -2147483649LL, kNone},
      {"4294967295", kNone, 4294967295LL, 4294967295u},
      {"4294967296", kNone, 4294967296LL, kNone},
      {"1e2", 100, 100, 100u},
      {"1e10", kNone, 10000000000LL, kNone},
      {"2.5", kNone, kNone, kNone},
      {"-0.5", kNone, kNone, kNone},
      {"9223372036854775807", kNone, std::numeric_limits<std::int64_t>::max(), kNone},
      {"9223372036854775808", kNone, kNone, kNone},
      {"9.223372036854775807e18", kNone, kNone, kNone},  // rounds to 2^63: one past the range
      {"-9.223372036854775808e18", kNone, std::numeric_limits<std::int64_t>::min(), kNone},
      {"1e300", kNone, kNone, kNone},
      {"-1e300", kNone, kNone, kNone},
      {"\"3\"", kNone, kNone, kNone},
      {"true", kNone, kNone, kNone},
      {"null", kNone, kNone, kNone},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Json value = Json::parse(c.text);
    EXPECT_EQ(JsonIntegerOf<std::int32_t>(value), c.int32);
    EXPECT_EQ(JsonIntegerOf<std::int64_t>(value), c.int64);
    EXPECT_EQ(JsonIntegerOf<std::uint32_t>(value), c.uint32);
    // ordered_json is a separate type from json, so this also checks that the reader accepts both.
    EXPECT_EQ(JsonIntegerOf<std::int32_t>(nlohmann::ordered_json::parse(c.text)), c.int32);
  }
}

TEST(JsonIntegerTest, TheErrorNamesTheMemberAndTheFaultButNotTheValue) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The last two rows carry the digits 123456, so a message that quoted the value would be caught
  // by the search below.
  const Case cases[] = {
      {"1e10", "\"stars\" is outside the range of a 32-bit integer"},
      {"123456.5", "\"stars\" is not a whole number"},
      {"\"123456\"", "\"stars\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)ReadJsonInteger<std::int32_t>(Json::parse(c.text), "stars");
      // ADD_FAILURE records the failure without leaving the test, so the remaining rows still run.
      ADD_FAILURE() << "no error";
    } catch (const JsonIntegerError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
      EXPECT_EQ(std::string(error.what()).find("123456"), std::string::npos);
    }
  }
  EXPECT_EQ(ReadJsonInteger<std::int32_t>(Json::parse("-7"), "stars"), -7);
}

TEST(JsonIntegerTest, DoublesBecomeIntegersOnlyWhenFiniteWholeAndInRange) {
  constexpr auto kNone = std::nullopt;
  struct Case {
    double number;
    std::optional<std::int32_t> int32;
    std::optional<std::int64_t> int64;
  };
  // The largest 64-bit integer rounds up to 2^63 when converted to double, so a "not above the
  // maximum" check made in double would let the last row through. NaN fails every ordered
  // comparison and must not slip past the bounds that way.
  const Case cases[] = {
      {7.0, 7, 7},
      {-2147483648.0, std::numeric_limits<std::int32_t>::min(), -2147483648LL},
      {2147483648.0, kNone, 2147483648LL},
      {1e30 / 1e-30, kNone, kNone},
      {-1e30, kNone, kNone},
      {0.5, kNone, kNone},
      {std::numeric_limits<double>::infinity(), kNone, kNone},
      {-std::numeric_limits<double>::infinity(), kNone, kNone},
      {std::numeric_limits<double>::quiet_NaN(), kNone, kNone},
      {9223372036854775808.0, kNone, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(IntegerOfDouble<std::int32_t>(c.number), c.int32);
    EXPECT_EQ(IntegerOfDouble<std::int64_t>(c.number), c.int64);
  }
}

TEST(JsonIntegerTest, DoublesBecomeFloatsOnlyWhenFiniteAndWithinFloatsRange) {
  constexpr auto kNone = std::nullopt;
  // Kept as a double, which holds the largest float exactly, so doubling it below gives a finite
  // number outside float's range instead of infinity.
  constexpr double kFloatMost = std::numeric_limits<float>::max();
  struct Case {
    double number;
    std::optional<float> read;
  };
  // Only range and finiteness matter here. Unlike the integer readers, this conversion accepts a
  // loss of precision: 1e-30 reads as the nearest float.
  const Case cases[] = {
      {1.5, 1.5f},
      {-0.25, -0.25f},
      {0.0, 0.0f},
      {kFloatMost, std::numeric_limits<float>::max()},
      {-kFloatMost, -std::numeric_limits<float>::max()},
      {1e-30, 1e-30f},
      {1e300, kNone},
      {-1e300, kNone},
      {kFloatMost * 2.0, kNone},
      {std::numeric_limits<double>::infinity(), kNone},
      {-std::numeric_limits<double>::infinity(), kNone},
      {std::numeric_limits<double>::quiet_NaN(), kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(platform::FloatOfDouble(c.number), c.read);
  }
}

TEST(JsonIntegerTest, TheFieldsRangeBoundsTheReadAndItsErrorNamesTheBounds) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> read;
    const char* message;  // of ReadJsonInteger; none when it reads
  };
  // Both bounds are inclusive. The reasons have an order: 0.5 lies between 0 and 1000 but is
  // reported as not whole, and 1e10 breaks both limits but is reported against the 32-bit type.
  // The field's bounds are named only when the number fits the type, as 1001 and -1 do.
  const Case cases[] = {
      {"0", 0, nullptr},
      {"1000", 1000, nullptr},
      {"1000.0", 1000, nullptr},
      {"1001", std::nullopt, "\"weight\" is outside the range of the field (0 to 1000)"},
      {"-1", std::nullopt, "\"weight\" is outside the range of the field (0 to 1000)"},
      {"18446744073709551615", std::nullopt, "\"weight\" is outside the range of a 32-bit integer"},
      {"1e10", std::nullopt, "\"weight\" is outside the range of a 32-bit integer"},
      {"0.5", std::nullopt, "\"weight\" is not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Json value = Json::parse(c.text);
    EXPECT_EQ(JsonIntegerOf<std::int32_t>(value, 0, 1000), c.read);
    // Rows that read have no message, so they must leave the loop body before the part that
    // expects an exception.
    if (c.read) {
      EXPECT_EQ(ReadJsonInteger<std::int32_t>(value, "weight", 0, 1000), *c.read);
      continue;
    }
    try {
      (void)ReadJsonInteger<std::int32_t>(value, "weight", 0, 1000);
      ADD_FAILURE() << "no error";
    } catch (const JsonIntegerError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST(JsonIntegerTest, NumbersHeldInTextsReadAsTheWholeTextsInteger) {
  constexpr auto kNone = std::nullopt;
  struct Case {
    const char* text;
    std::optional<std::int32_t> int32;
    std::optional<std::uint64_t> uint64;
  };
  // The raw strings include the quotes, so the parser yields JSON strings. The entire text must be
  // an integer: a plus sign, spaces, a point or an exponent refuse it. "-7" is refused for the
  // unsigned type rather than wrapped, and 2^64 is refused where 2^64 - 1 still reads.
  const Case cases[] = {
      {R"("42")", 42, 42u},
      {R"("-7")", -7, kNone},
      {R"("0")", 0, 0u},
      {R"("2147483648")", kNone, 2147483648u},
      {R"("18446744073709551615")", kNone, std::numeric_limits<std::uint64_t>::max()},
      {R"("18446744073709551616")", kNone, kNone},
      {R"("+5")", kNone, kNone},
      {R"(" 5")", kNone, kNone},
      {R"("5 ")", kNone, kNone},
      {R"("5.0")", kNone, kNone},
      {R"("1e3")", kNone, kNone},
      {R"("")", kNone, kNone},
      {R"("-")", kNone, kNone},
      {"42", 42, 42u},
      {"4.5", kNone, kNone},
      {"null", kNone, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Json value = Json::parse(c.text);
    EXPECT_EQ(JsonIntegerOrTextOf<std::int32_t>(value), c.int32);
    EXPECT_EQ(JsonIntegerOrTextOf<std::uint64_t>(value), c.uint64);
  }
  EXPECT_EQ(JsonIntegerOf<std::int32_t>(Json("42")), std::nullopt) << "the plain reader still takes no text";
}

TEST(JsonIntegerTest, ArithmeticOnReadValuesIsCheckedOrHeldAtTheEdge) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // The optionals are empty where the exact result does not fit; the held values stop at the
  // nearer end of the range instead.
  struct Case {
    std::int64_t a, b;
    std::optional<std::int64_t> sum, difference, product;
    std::int64_t heldSum, heldDifference;
  };
  // The lowest value has no positive counterpart: kMin * -1 and 0 - kMin are both 2^63, one past
  // kMax. The product is therefore empty, and the held difference stops at kMax.
  const Case cases[] = {
      {2, 3, 5, -1, 6, 5, -1},
      {kMax, kMax, std::nullopt, 0, std::nullopt, kMax, 0},
      {kMax, 1, std::nullopt, kMax - 1, kMax, kMax, kMax - 1},
      {kMin, -1, std::nullopt, kMin + 1, std::nullopt, kMin, kMin + 1},
      {0, kMin, kMin, std::nullopt, 0, kMin, kMax},
      {kMin, 1, kMin + 1, std::nullopt, kMin, kMin + 1, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
    EXPECT_EQ(CheckedAdd(c.a, c.b), c.sum);
    EXPECT_EQ(CheckedSubtract(c.a, c.b), c.difference);
    EXPECT_EQ(CheckedMultiply(c.a, c.b), c.product);
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.heldSum);
    EXPECT_EQ(SaturatingSubtract(c.a, c.b), c.heldDifference);
  }
  // The edge is that of the type named, here 32 bits, even though the sum would fit in 64.
  EXPECT_EQ(SaturatingAdd<std::int32_t>(2147483647, 2147483647), 2147483647);
  // Plain unsigned subtraction would wrap to 4294967295.
  EXPECT_EQ(SaturatingSubtract<std::uint32_t>(1u, 2u), 0u);
}

}  // namespace
}  // namespace ashvale
