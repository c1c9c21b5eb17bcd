/*
 * Checks the integer and float ranges, the rarity table and the choice of a restricted purchase
 * category. The range tests cover bounds, interpolation, text forms, the save record and parsing,
 * where a failed parse gives no value and an unreadable number is also logged and reported. The
 * rarity tests cover lookup and comparison by level, and the last test covers which category name
 * is picked and when the loot question is asked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "core/RangeF.h"
#include "core/RangeI.h"
#include "core/Rarity.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

TEST(RangeTest, IntegerRangeExcludesMaxButDrawsIt) {
  const RangeI range(2, 5);
  EXPECT_TRUE(range.Contains(2));
  EXPECT_TRUE(range.Contains(4));
  EXPECT_FALSE(range.Contains(5));
  EXPECT_FALSE(range.Contains(1));
  // A fixed seed makes the 2000 draws repeatable, so whether 5 turns up does not change from run
  // to run.
  Globals::SeedRandom(5u);
  bool sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    const int value = range.Random();
    ASSERT_GE(value, 2);
    ASSERT_LE(value, 5);
    sawMax = sawMax || value == 5;
  }
  EXPECT_TRUE(sawMax);
  EXPECT_FLOAT_EQ(RangeI(1, 4).Midpoint(), 2.5f);
  // The offset is truncated, not the sum: 0.37 of 10 is 3.7, cut to 3, which gives 13. Going down
  // from 10 to 0 the offset is -3.7, cut to -3, which gives 7; truncating the sum 6.3 would give
  // 6.
  EXPECT_EQ(RangeI(10, 20).GetValueAtPercentOfRange(0.37f), 13);
  EXPECT_EQ(RangeI(10, 0).GetValueAtPercentOfRange(0.37f), 7);  // truncated toward zero
  EXPECT_EQ(RangeI(4, 4).ToReadableString(), "4");
  EXPECT_EQ(RangeI(1, 3).ToReadableString(), "1-3");
  EXPECT_EQ(RangeI(-1, 3).ToString(), "RangeI: [-1, 3]");
}

TEST(RangeTest, FloatRangeIncludesBothEnds) {
  RangeF range(2.0f, 6.0f);
  EXPECT_TRUE(range.Contains(6.0f));
  EXPECT_TRUE(range.Contains(2.0f));
  EXPECT_FALSE(range.Contains(6.01f));
  EXPECT_TRUE(RangeF(2.0f, 5.0f).Contains(5.0f));
  // One step from 2 out of a span of 4 gives 0.25.
  EXPECT_FLOAT_EQ(range.GetPercentOfRangeAtValue(3.0f), 0.25f);
  EXPECT_FLOAT_EQ(range.GetValueAtPercentOfRange(0.5f), 4.0f);
  EXPECT_FLOAT_EQ(range.Midpoint(), 4.0f);
  // The span is a distance, so reversed bounds still give a positive 4.
  EXPECT_FLOAT_EQ(RangeF(6.0f, 2.0f).Span(), 4.0f);
  EXPECT_FLOAT_EQ(range.ClampF(7.0f), 6.0f);
  EXPECT_FLOAT_EQ(range.ClampF(-1.0f), 2.0f);
  // A range of zero width divides 0 by 0, which is NaN in floating point. Callers that may hold
  // such a range must check for it before using the result.
  EXPECT_TRUE(std::isnan(RangeF(1.0f, 1.0f).GetPercentOfRangeAtValue(1.0f)));
  // Only raises the lower bound: 1 leaves Min at 2, while 3 lifts it to 3.
  range.ClampMinAt(1.0f);
  EXPECT_FLOAT_EQ(range.Min, 2.0f);
  range.ClampMinAt(3.0f);
  EXPECT_FLOAT_EQ(range.Min, 3.0f);
  EXPECT_EQ(RangeF(1.5f, -9999.0f).ToString(), "RangeF: (1.5, -9999)");
  EXPECT_EQ(Globals::k_CRAZY_FLOAT_POSITION_CHECK_RANGE, RangeF(-9999.0f, 9999.0f));
}

TEST(RangeTest, FloatRangeRoundTripsThroughItsSaveRecord) {
  // Unordered bounds stay as they are, both ways.
  const ashvale::SaveData_RangeF record = RangeF(6.5f, -2.0f).GetSaveDataObject();
  EXPECT_FLOAT_EQ(record.Min, 6.5f);
  EXPECT_FLOAT_EQ(record.Max, -2.0f);
  EXPECT_EQ(RangeF(record), RangeF(6.5f, -2.0f));
  EXPECT_EQ(ashvale::SaveData_RangeF(RangeF(1.0f, 3.0f)), ashvale::SaveData_RangeF(1.0f, 3.0f));
}

TEST(RangeTest, StrictParsingReportsBadParts) {
  std::vector<std::string> reported;
  ErrorReportingBackend backend;
  backend.isReportingEnabled = [] { return true; };
  // Gathers the reported messages, so the test can compare them with what was logged.
  backend.notifyCrashReporter = [&](const std::string& message, const ErrorKeys*) { reported.push_back(message); };
  testing_support::OwnErrorBackend errorBackend(backend);
  LogCapture log;

  EXPECT_EQ(RangeF::FromString("1, 2.5", "Speed"), RangeF(1.0f, 2.5f));
  // A single number serves as both bounds.
  EXPECT_EQ(RangeF::FromString("3", "Speed"), RangeF(3.0f, 3.0f));
  EXPECT_EQ(RangeF::FromString("", "Speed"), std::nullopt);
  // A wrong number of parts gives no value but is not treated as an error, so nothing is logged or
  // reported up to this point.
  EXPECT_EQ(RangeF::FromString("1,2,3", "Speed"), std::nullopt);
  EXPECT_EQ(RangeI::FromString("2,5", "Count"), RangeI(2, 5));
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_TRUE(reported.empty());

  EXPECT_EQ(RangeF::FromString("1,x", "Speed"), std::nullopt);
  // An integer range takes whole numbers only, so "2.5" is a bad part here although a float range
  // would read it.
  EXPECT_EQ(RangeI::FromString("2.5", "Count"), std::nullopt);
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{
                "Error in ExcelCell::RangeF(). Trying to convert:\n\n   1,x\n\n...to a RangeF under row Speed.",
                "Error in ExcelCell::RangeI(). Trying to convert:\n\n   2.5\n\n...to a RangeI under row Count."}));
  EXPECT_EQ(reported.size(), 2u);
}

TEST(RarityTest, TableAndComparisons) {
  const auto& rarities = Rarity::Rarities();
  EXPECT_EQ(rarities.NameForDebugging(), "Rarities");
  EXPECT_EQ(rarities.Count(), 6);
  const auto rare = rarities[RarityID::Rare];
  ASSERT_NE(rare, nullptr);
  EXPECT_EQ(rare->m_locKey_Name, "Script/Rarity_Rare");
  EXPECT_EQ(rare->TextColor, Rarity::Color_RareBlue);
  EXPECT_EQ(rare->TextShadowColor, Rarity::Color_RareWhiteBG);
  EXPECT_EQ(rarities[RarityID::Epic]->TextShadowColor, Rarity::Color_RareBlackBG);
  // A lookup gives null for an id without an entry, as for Event and NONE, so the result must be
  // checked before it is dereferenced.
  EXPECT_EQ(rarities[RarityID::Event], nullptr);
  EXPECT_EQ(rarities[RarityID::NONE], nullptr);

  const Rarity& common = *rarities[RarityID::Common];
  const Rarity& mythical = *rarities[RarityID::Mythical];
  EXPECT_TRUE(common < mythical);
  EXPECT_TRUE(mythical >= common);
  EXPECT_FALSE(common == mythical);
  EXPECT_TRUE(Rarity::Equals(nullptr, nullptr));
  EXPECT_FALSE(Rarity::Equals(&common, nullptr));
  // Name and colours differ from the table's entry but the id is the same, which is all that
  // equality looks at.
  const Rarity sameLevel(RarityID::Common, "other", Rarity::Color_RarePink, Rarity::Color_RarePink);
  EXPECT_TRUE(Rarity::Equals(&common, &sameLevel));
}

TEST(GlobalsTest, RestrictedCategory) {
  int lootQueries = 0;
  const auto withLoot = [&] {
    ++lootQueries;
    return true;
  };
  const auto withoutLoot = [] { return false; };
  const std::vector<std::string_view> dragonsAndNests{"Dragons", "Nests"};
  // "Dragons" has no entry in PURCHASE_LIMITS and is passed over. "Nests" settles the answer, so
  // the loot question is not asked, as the count of 0 shows.
  EXPECT_EQ(Globals::GetRestrictedCategory(dragonsAndNests, withLoot), "Nests");
  EXPECT_EQ(lootQueries, 0);
  const std::vector<std::string_view> chests{"VictoryChests", "TreasureChests"};
  // VictoryChests stands first in the input but after TreasureChests in PURCHASE_LIMITS, so here
  // the input's order decides.
  EXPECT_EQ(Globals::GetRestrictedCategory(chests, withoutLoot), "VictoryChests");
  EXPECT_EQ(Globals::GetRestrictedCategory({}, withLoot), "Misc");
  const std::vector<std::string_view> dragons{"Dragons"};
  // With no limited category and no loot there is no restriction at all, which is distinct from
  // the "Misc" given when loot is present.
  EXPECT_EQ(Globals::GetRestrictedCategory(dragons, withoutLoot), std::nullopt);

  std::vector<std::string> order;
  for (const auto& [name, limit] : Globals::PURCHASE_LIMITS) {
    order.push_back(name);
    EXPECT_EQ(limit, 50);
  }
  // The sequence is part of the check: iteration must follow this order, not the alphabetical one,
  // which would start with InGameChests.
  EXPECT_EQ(order, (std::vector<std::string>{"Nests", "InGameChests", "TreasureChests", "VictoryChests", "Misc"}));
}

}  // namespace
}  // namespace ashvale
