/*
 * Covers helpers for version comparison, generated player names, and platform and device queries.
 * Comparisons give an optional number whose sign is the order, empty when a text is no version,
 * and an empty text stands for the running version. Inputs can be passed in directly, while the
 * shorter overloads read the live Engine, so those tests create one and set its fields first.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/QVUtils.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

// Parts compare as numbers, so 1.10 is above 1.9, and a missing part ranks below an explicit zero,
// so 1.2 is below 1.2.0. Empty texts stand for the third argument, "3.1": against "3.0" that gives
// a positive result. Spaces around parts, a plus sign and leading zeros are accepted.
TEST(QVUtilsTest, CompareAppVersionsPartByPart) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"1.10", "1.9", 1},
      {"1.9", "1.10", -1},
      {"1.2", "1.2.0", -1},
      {"1.2.0", "1.2", 1},
      {"2.0", "2.0", 0},
      {"1.2.3.4", "1.2.3.5", -1},
      {"10.0.0", "9.99.99.99", 1},
      {"", "", 0},
      {"", "3.0", 1},
      {"3.1", "", 0},
      {"", "3.1.1", -1},
      {" 1 . 2 ", "1.2", 0},
      {"+1.2", "1.2", 0},
      {"01.002", "1.2", 0},
  };
  testing_support::LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    const auto result = QVUtils::CompareAppVersions(c.a, c.b, "3.1");
    ASSERT_TRUE(result);
    // Reduces the result to -1, 0 or 1, as just its sign is compared: 5 gives 1 - 0 = 1.
    EXPECT_EQ((*result > 0) - (*result < 0), c.sign);
  }
  EXPECT_TRUE(log.Errors().empty());
}

// A version has two to four parts, none of them empty, negative, oversized or mixed with other
// text.
TEST(QVUtilsTest, NonVersionTextIsReportedAndNotComparable) {
  const char* bad[] = {"1", "1.2.3.4.5", "a.b", "1..2", "1.-2", "1.2beta", "99999999999.1", "1.", ".1", "1.2 3"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    testing_support::LogCapture log;
    EXPECT_FALSE(QVUtils::CompareAppVersions(text, "1.0", "1.0"));
    EXPECT_FALSE(QVUtils::CompareAppVersions("1.0", text, "1.0"));
    // Two entries, one for the bad text on either side of the comparison.
    EXPECT_EQ(log.Count("Not a version number: \"" + std::string(text) + "\""), 2);
  }
  testing_support::LogCapture log;
  EXPECT_FALSE(QVUtils::CompareAppVersions("", "1.0", ""));  // no running version to stand in
  EXPECT_EQ(log.Count("Not a version number: \"\""), 1);
  const std::string huge(10000, '9');
  EXPECT_FALSE(QVUtils::CompareAppVersions(huge, "1.0", "1.0"));
  // Long input is cut to 64 characters plus dots, so a huge text cannot flood the log.
  EXPECT_EQ(log.Count("Not a version number: \"" + std::string(64, '9') + "...\""), 1);
}

TEST(QVUtilsTest, EmptyVersionStandsForTheEngineApplicationVersion) {
  platform::Engine engine;
  engine.application().version = "2.5.1";
  EXPECT_EQ(QVUtils::CompareAppVersions("", "2.5.1"), 0);
  // Part 10 against part 5 decides this; the engine's third part is not reached.
  EXPECT_GT(*QVUtils::CompareAppVersions("2.10", ""), 0);
}

// Quotes are removed from the localised name, up to eight hex digits are added, and the result is
// held to twenty characters. "Quoted Dragon" has 13, leaving room for 7 digits. The Cyrillic name
// shows that characters count, not bytes: its 29 bytes still leave room for 5.
TEST(QVUtilsTest, RandomPlayerNameIsLocalisedNameAndHexDigitsCutAtTwenty) {
  struct Case {
    std::string localised;
    std::string expectedPrefix;
    std::size_t hexDigits;
  };
  const Case cases[] = {
      {"Ember", "Ember", 8},
      {"\"Quoted\" Dragon", "Quoted Dragon", 7},  // 13 characters once the quotes go
      {"Twelve chars", "Twelve chars", 8},
      {"Огненный дракон", "Огненный дракон", 5},  // 15 characters, 29 bytes
      {"Exactly twenty chars", "Exactly twenty chars", 0},
      {"A name that is far too long", "A name that is far t", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.localised);
    std::string askedTerm;
    std::pair<int, int> askedRange;
    QVUtils::PlayerNameSources sources;
    sources.randomInt = [&](std::int32_t min, std::int32_t max) {
      askedRange = {min, max};
      return 41;
    };
    sources.localize = [&](const std::string& term) {
      askedTerm = term;
      return c.localised;
    };
    const std::string name = QVUtils::GenerateRandomPlayerName(sources);
    EXPECT_EQ(askedRange, (std::pair<int, int>{0, 277}));
    EXPECT_EQ(askedTerm, "DragonName/Name_41");
    // Stops here on a mismatch, because the suffix below is taken by the length of this prefix.
    ASSERT_EQ(name.rfind(c.expectedPrefix, 0), 0u) << name;
    const std::string suffix = name.substr(c.expectedPrefix.size());
    EXPECT_EQ(suffix.size(), static_cast<std::size_t>(c.hexDigits)) << name;
    EXPECT_EQ(suffix.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
  }
}

// A number without a dot does not count. In the first text 12 and 31 are passed over and
// 210812.016 is the first match; "6.1.0-18" ends at the hyphen; with no dotted number the result
// is empty.
TEST(QVUtilsTest, OsVersionIsTheFirstDottedNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"Android OS 12 / API-31 (SP1A.210812.016/G991BXXU5CVDD)", "210812.016"},
      {"Android OS 9.0.1 / API-28", "9.0.1"},
      {"Linux 6.1.0-18-amd64", "6.1.0"},
      {"Android OS 14 / API-34", ""},
      {"", ""},
  };
  for (const auto& [description, version] : cases) {
    SCOPED_TRACE(description);
    EXPECT_EQ(QVUtils::GetOSVersion(description), version);
  }
  EXPECT_EQ(QVUtils::GetPlatform(), "android");
}

TEST(QVUtilsTest, DeviceQueriesReadTheEngine) {
  platform::Engine engine;
  engine.application().operatingSystem = "Android OS 13 / API-33 (TP1A.220624.014)";
  EXPECT_EQ(QVUtils::GetOSVersion(), "220624.014");
  const std::pair<platform::NetworkReachability, bool> reachability[] = {
      {platform::NetworkReachability::NotReachable, false},
      {platform::NetworkReachability::ReachableViaCarrierDataNetwork, true},
      {platform::NetworkReachability::ReachableViaLocalAreaNetwork, true},
  };
  // The state changes while the engine lives, so the query has to read it anew on each call.
  // Mobile data counts as connected just as a local network does.
  for (const auto& [state, connected] : reachability) {
    engine.application().internetReachability = state;
    EXPECT_EQ(QVUtils::HasInternetConnection(), connected);
  }
}

}  // namespace
}  // namespace ashvale
