/*
 * Checks the text, number, date and link helpers of GlobalsTextUtils, along with angle,
 * power-of-two, enum and type helpers from two other core classes. Most checks compare literal
 * inputs with literal results, and in the table loops SCOPED_TRACE tells which row failed. Two
 * tests lean on state outside their own variables: the date test sets the clock of an engine it
 * constructs, and the link test reads the URLs recorded by platform::Application. The enum test
 * relies on the Fruit type and its member list declared just above it.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/ExtensionMethods.h"
#include "core/GlobalsSceneUtils.h"
#include "core/GlobalsTextUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace {

using ashvale::GlobalsTextUtils;

TEST(GlobalsTextUtils, TruncateFloatStringCutsOrPadsTheDecimals) {
  struct Case {
    const char* text;
    int decimals;
    const char* expected;
  };
  // Digits are cut, not rounded, so "3.99" becomes "3.", and the point stays even with no
  // decimals. Counting starts at the last point: "1.2.345" with one decimal gives "1.2.3". A
  // negative count acts like 0.
  const Case cases[] = {
      {"3.14159", 2, "3.14"}, {"3", 2, "3.00"},      {"3.1", 0, "3."},        {"2.50", 2, "2.50"},
      {"7", 0, "7."},         {"-0.5", 3, "-0.500"}, {"1.2.345", 1, "1.2.3"}, {"3.99", -1, "3."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " to " + std::to_string(c.decimals));
    EXPECT_EQ(GlobalsTextUtils::TruncateFloatString(c.text, c.decimals), c.expected);
  }
}

TEST(GlobalsTextUtils, StripsPathsAndExtensions) {
  struct Case {
    const char* path;
    const char* file;
    const char* stem;
    const char* both;
  };
  // A path ending in a slash has no filename and comes back whole. The extension is cut at the
  // last dot of the entire text, so "dir.v2/file" gives "dir". The combined helper must strip the
  // path first: that gives "file", while the other order would give "dir".
  const Case cases[] = {
      {"a/b/c.png", "c.png", "a/b/c", "c"},
      {"a/b/", "a/b/", "a/b/", "a/b/"},
      {"plain", "plain", "plain", "plain"},
      {"dir.v2/file", "file", "dir", "file"},
      {"x/archive.tar.gz", "archive.tar.gz", "x/archive.tar", "archive.tar"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GlobalsTextUtils::StripPathToFilename(c.path), c.file);
    EXPECT_EQ(GlobalsTextUtils::StripExtensionFromFilename(c.path), c.stem);
    EXPECT_EQ(GlobalsTextUtils::StripPathAndFileExtension(c.path), c.both);
  }
}

TEST(GlobalsTextUtils, NumberHelpers) {
  struct Commas {
    std::int64_t number;
    const char* expected;
  };
  // The sign does not count towards a group of three. The lowest 64-bit value has no positive
  // counterpart, so code that negates the number before formatting would overflow on the last row.
  for (const Commas& c : {Commas{1234567, "1,234,567"}, Commas{0, "0"}, Commas{999, "999"}, Commas{-1000, "-1,000"},
                          Commas{std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}}) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(GlobalsTextUtils::FormatWithCommas(c.number), c.expected);
  }

  // The sign is dropped: -2.75 gives 0.75, not -0.75.
  EXPECT_FLOAT_EQ(GlobalsTextUtils::GetRemainder(-2.75f), 0.75f);
  EXPECT_FLOAT_EQ(GlobalsTextUtils::GetRemainder(3.25f), 0.25f);
  EXPECT_FLOAT_EQ(GlobalsTextUtils::Truncate(1.239f, 2), 1.23f);
  // Truncation goes towards zero; rounding down would give -1.24 here.
  EXPECT_FLOAT_EQ(GlobalsTextUtils::Truncate(-1.239f, 2), -1.23f);
  EXPECT_FLOAT_EQ(GlobalsTextUtils::Truncate(5.9f, 0), 5.0f);
  // A scale of 10^40 is beyond the range of float and would turn the result into infinity or NaN.
  // For such digit counts, and for negative ones, only finiteness is required, not a particular
  // value.
  EXPECT_TRUE(std::isfinite(GlobalsTextUtils::Truncate(1.5f, 40)));
  EXPECT_TRUE(std::isfinite(GlobalsTextUtils::Truncate(1.5f, -3)));
  EXPECT_EQ(GlobalsTextUtils::GetRepeatedCharacterString('-', 3), "---");
  EXPECT_EQ(GlobalsTextUtils::GetRepeatedCharacterString('-', 0), "");
  // A negative count has to be caught before it becomes an unsigned length, where it would turn
  // huge.
  EXPECT_EQ(GlobalsTextUtils::GetRepeatedCharacterString('-', -2), "");
  EXPECT_TRUE(GlobalsTextUtils::IsEven(-4));
  // In C++ -3 % 2 is -1, so comparing the remainder with 1 would miss negative odd numbers.
  EXPECT_TRUE(GlobalsTextUtils::IsOdd(-3));
  EXPECT_FALSE(GlobalsTextUtils::IsOdd(0));
  EXPECT_TRUE(GlobalsTextUtils::IsFloatNearZero(-9e-9f));
  EXPECT_FALSE(GlobalsTextUtils::IsFloatNearZero(1e-8f));
}

TEST(GlobalsTextUtils, DatesCompareWithTheDeviceClockInUtc) {
  using namespace std::chrono;
  platform::Engine engine;
  // Half an hour before midnight UTC, so that one hour more crosses into the next date.
  const sys_seconds now = sys_days(2024y / March / 10) + 23h + 30min;
  // IsToday and DaysAgo are given no engine or current time, so the clock must be set before the
  // first check.
  engine.clock().SetUtcNowSeconds(static_cast<double>(now.time_since_epoch().count()));

  // Midnight lies 23.5 hours back and still counts, because the calendar date decides and not the
  // distance in time.
  EXPECT_TRUE(GlobalsTextUtils::IsToday(sys_seconds(sys_days(2024y / March / 10))));
  EXPECT_FALSE(GlobalsTextUtils::IsToday(now + 1h));  // already tomorrow in UTC
  EXPECT_FALSE(GlobalsTextUtils::IsToday(now - days(365)));
  // A local time's fields are compared as they stand.
  EXPECT_TRUE(GlobalsTextUtils::IsToday(local_seconds(local_days(2024y / March / 10) + 1h)));

  EXPECT_EQ(GlobalsTextUtils::DaysAgo(now - hours(47)), 1);
  EXPECT_EQ(GlobalsTextUtils::DaysAgo(now - hours(48)), 2);
  EXPECT_EQ(GlobalsTextUtils::DaysAgo(now), 0);
  // Whole 24-hour spans are counted, with the fraction dropped towards zero. 30 hours ahead is 12
  // March 05:30, two dates later, yet -1.25 days gives -1.
  EXPECT_EQ(GlobalsTextUtils::DaysAgo(now + hours(30)), -1);
}

TEST(GlobalsTextUtils, EscapedFeedbackLinks) {
  // A space becomes %20 rather than a plus, and é is escaped as its two UTF-8 bytes, C3 and A9.
  EXPECT_EQ(GlobalsTextUtils::BetterEscapeURL("a b+c/d?e=é~"), "a%20b%2Bc%2Fd%3Fe%3D%C3%A9~");
  // The record is static, so it is emptied first; otherwise the size check below could count links
  // opened earlier in the same process.
  platform::Application::ClearOpenedUrls();
  GlobalsTextUtils::SendFeedbackEmail_Negative();
  GlobalsTextUtils::SendFeedbackEmail_General("Bug & idea");
  const auto urls = platform::Application::OpenedUrls();
  ASSERT_EQ(urls.size(), 2u);
  // Trailing spaces of the body are kept and escaped: four here, five in the next link.
  EXPECT_EQ(urls[0],
            "mailto:support@ashvale.invalid?subject=Feedback%20for%20Ashvale"
            "&body=Ashvale%20could%20be%20better.%20I%20wish%20that...%20%20%20%20");
  // The ampersand in the subject must become %26, or a mail program would take it as the start of
  // the next parameter.
  EXPECT_EQ(urls[1],
            "mailto:support@ashvale.invalid?subject=Bug%20%26%20idea"
            "&body=Hi%21%20I%20have%20some%20feedback%20about%20Ashvale%3A%20%20%20%20%20");
  platform::Application::ClearOpenedUrls();
}

TEST(ExtensionMethods, AnglesAndPowersOfTwo) {
  using ashvale::ExtensionMethods;
  // This angle runs clockwise from the y axis: (0, 1) is 0 degrees and (1, 0) is 90.
  EXPECT_NEAR(ExtensionMethods::ToAngleDeg({1.0f, 0.0f}), 90.0f, 1e-4f);
  EXPECT_NEAR(ExtensionMethods::ToAngleDeg({0.0f, 1.0f}), 0.0f, 1e-4f);
  EXPECT_NEAR(ExtensionMethods::ToAngleDeg({0.0f, -1.0f}), 180.0f, 1e-4f);
  // DegToVector measures from the x axis instead, so it does not invert ToAngleDeg: 90 degrees
  // gives (0, 1), which ToAngleDeg reads as 0.
  const platform::Vector2 up = ExtensionMethods::DegToVector(90.0f);
  EXPECT_NEAR(up.x, 0.0f, 1e-6f);
  EXPECT_NEAR(up.y, 1.0f, 1e-6f);
  for (const std::int64_t x : {1LL, 2LL, 64LL, 1LL << 40}) EXPECT_TRUE(ExtensionMethods::isPowerOfTwo(x)) << x;
  for (const std::int64_t x : {0LL, 3LL, 6LL, -2LL}) EXPECT_FALSE(ExtensionMethods::isPowerOfTwo(x)) << x;
  // The lowest value has exactly one bit set and passes although it is negative; -2 has many bits
  // set and is refused.
  EXPECT_TRUE(ExtensionMethods::isPowerOfTwo(std::numeric_limits<std::int64_t>::min()));
}

// The gap between 1 and 5 gives the test a number, 4, that belongs to no member.
enum class Fruit { None = 0, Apple = 1, Pear = 5 };
struct FruitMember {
  std::string_view name;
  Fruit value;
};
// The unnamed parameter only carries the type. A template in a header included earlier can find
// this function only by argument-dependent lookup, so it has to stay in the namespace of Fruit.
constexpr std::array<FruitMember, 3> EnumMembers(Fruit) {
  return {FruitMember{"None", Fruit::None}, FruitMember{"Apple", Fruit::Apple}, FruitMember{"Pear", Fruit::Pear}};
}

TEST(GlobalsSceneUtilsTypes, EnumValuesByNameOrNumberAndKindTests) {
  using ashvale::GlobalsSceneUtils;
  EXPECT_EQ(GlobalsSceneUtils::GetEnumValue<Fruit>("Pear"), Fruit::Pear);
  EXPECT_EQ(GlobalsSceneUtils::GetEnumValue<Fruit>("5"), Fruit::Pear);
  // Names are case-sensitive, and a number counts only if a member has that value. Otherwise the
  // result is None, which here is both the zero value and the first member.
  EXPECT_EQ(GlobalsSceneUtils::GetEnumValue<Fruit>("pear"), Fruit::None);
  EXPECT_EQ(GlobalsSceneUtils::GetEnumValue<Fruit>("4"), Fruit::None);
  EXPECT_EQ(GlobalsSceneUtils::GetEnumValue<Fruit>(""), Fruit::None);

  struct Base {
    // The virtual destructor makes the types polymorphic, which a check of the runtime type needs.
    virtual ~Base() = default;
  };
  struct Derived : Base {};
  const Derived derived;
  const Base base;
  EXPECT_TRUE(GlobalsSceneUtils::IsKindOf<Base>(derived));
  // The static type is Base here, so the answer has to come from the object itself.
  EXPECT_TRUE(GlobalsSceneUtils::IsKindOf<Derived>(static_cast<const Base&>(derived)));
  EXPECT_FALSE(GlobalsSceneUtils::IsKindOf<Derived>(base));
}

}  // namespace
