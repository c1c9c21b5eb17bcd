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

struct IntegerCase {
  const char* text;
  std::optional<std::int32_t> int32;
  std::optional<std::int64_t> int64;
  std::optional<std::uint32_t> uint32;
};

// The edges of each range, written as the integers and as the doubles a JSON writer may produce.
TEST(JsonIntegerTest, WholeNumbersInRangeReadAndEverythingElseIsRefused) {
  constexpr auto kNone = std::nullopt;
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
    EXPECT_EQ(JsonIntegerOf<std::int32_t>(nlohmann::ordered_json::parse(c.text)), c.int32);
  }
}

TEST(JsonIntegerTest, TheErrorNamesTheMemberAndTheFaultButNotTheValue) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"1e10", "\"stars\" is outside the range of a 32-bit integer"},
      {"123456.5", "\"stars\" is not a whole number"},
      {"\"123456\"", "\"stars\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)ReadJsonInteger<std::int32_t>(Json::parse(c.text), "stars");
      ADD_FAILURE() << "no error";
    } catch (const JsonIntegerError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
      EXPECT_EQ(std::string(error.what()).find("123456"), std::string::npos);
    }
  }
  EXPECT_EQ(ReadJsonInteger<std::int32_t>(Json::parse("-7"), "stars"), -7);
}

}  // namespace
}  // namespace ashvale
