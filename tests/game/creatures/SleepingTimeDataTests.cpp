// The sleeping-time and mastery sheet: mastery levels and tier progress by star count, the row of a
// star count, the variant lookups, and lookups that must not read past the rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ExcelTextDataObject.h"
#include "game/creatures/SleepingTimeData.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using Variant = SleepingTimeData::WorkCapacityVariant;

// Loads a three-row sheet into the static SleepingTimeData and checks what its lookups answer for
// star counts, mastery levels and variants. Each cell holds a distinct number, so an expected
// value tells which row and column was read. The fixture loads the sheet before each test and
// clears the shared rows afterwards; two tests then clear or replace the rows themselves to reach
// the empty and short cases.
ExcelRowData Row(const std::vector<int>& values) {
  std::vector<ExcelCellData> cells;
  for (const int value : values) cells.emplace_back(std::to_string(value));
  return ExcelRowData(std::move(cells));
}

class SleepingTimeSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    ExcelTextDataObject sheet;
    // Thresholds 0, 10 and 30; the other columns tell the rows apart.
    sheet.Rows.push_back(Row({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    sheet.Rows.push_back(Row({10, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}));
    sheet.Rows.push_back(Row({30, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51}));
    SleepingTimeData::LoadData(sheet);
  }
  void TearDown() override { SleepingTimeData::Clear(); }

  // Being a member, the capture is already in place when SetUp loads the sheet.
  testing_support::LogCapture log;
};

TEST_F(SleepingTimeSheet, StarCountsMapToMasteryTiersAndRows) {
  struct Case {
    int stars;
    int level;
    int progress;
    int points;
    int rowThreshold;
  };
  // The level is the number of thresholds reached, progress is the stars beyond the last one
  // reached, and points is the width of the current tier. For 14 stars, 0 and 10 are reached:
  // level 2, progress 14 - 10 = 4, points 30 - 10 = 20. The row is the one at the index of the
  // level, held at the last row, so 40 stars still read the row of 30. Below the first threshold
  // the level is 0 and progress is the star count itself.
  for (const Case c : {Case{0, 1, 0, 10, 10}, Case{9, 1, 9, 10, 10}, Case{10, 2, 0, 20, 30}, Case{14, 2, 4, 20, 30},
                       Case{30, 3, 0, 0, 30}, Case{40, 3, 10, 0, 30}, Case{-5, 0, -5, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.stars) + " stars");
    EXPECT_EQ(SleepingTimeData::GetMasteryLevel(c.stars), c.level);
    // No case expects -1, so an output the call leaves unwritten fails the checks.
    int level = -1;
    int progress = -1;
    int points = -1;
    SleepingTimeData::GetMasteryLevelDataFromStarCount(c.stars, level, progress, points);
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(progress, c.progress);
    EXPECT_EQ(points, c.points);
    EXPECT_EQ(SleepingTimeData::GetDataAtLevel(c.stars).StarThreshold, c.rowThreshold);
  }
}

TEST_F(SleepingTimeSheet, VariantsPickTheirColumnAndAnUnknownVariantFallsBackAsTheSheetSays) {
  // Five stars are level 1 and so read the second row, whose cells run from 21 to 31 after its
  // threshold.
  EXPECT_EQ(SleepingTimeData::GetSleepingTimeAtStarCount(5, SleepingTimeData::SleepingTimeVariant::Low), 25);
  EXPECT_EQ(SleepingTimeData::GetSleepingTimeAtStarCount(5, SleepingTimeData::SleepingTimeVariant::High), 27);
  EXPECT_EQ(SleepingTimeData::GetBaseWorkCapacityAtStarCount(5, Variant::VeryLow), 21);
  EXPECT_EQ(SleepingTimeData::GetBaseWorkCapacityAtStarCount(5, Variant::High), 24);
  EXPECT_EQ(SleepingTimeData::GetGemSkipCost(5, Variant::Mid), 30);
  // A mastery level is used directly as a row index: level 2 is the third row, and Low is its 42.
  EXPECT_EQ(SleepingTimeData::GetBaseWorkCapacityAtMasteryLevel(2, Variant::Low), 42);
  const auto seven = static_cast<Variant>(7);
  EXPECT_EQ(SleepingTimeData::GetGemSkipCost(5, seven), 28) << "the very-low cost";
  EXPECT_EQ(SleepingTimeData::GetBaseWorkCapacityAtStarCount(5, seven), 0);
  // Row 0 exists and its capacity cells are not zero, so this 0 comes from the variant.
  EXPECT_EQ(SleepingTimeData::GetBaseWorkCapacityAtMasteryLevel(0, seven), 0);
}

TEST_F(SleepingTimeSheet, LookupsOutsideTheRowsAnswerZeroWithAnErrorInsteadOfReadingPastThem) {
  // Unlike a star count, a mastery level past the end is not held at the last row: 3 with three
  // rows is refused.
  EXPECT_EQ(SleepingTimeData::GetBaseWorkCapacityAtMasteryLevel(3, Variant::Low), 0);
  EXPECT_EQ(SleepingTimeData::GetBaseWorkCapacityAtMasteryLevel(-1, Variant::Low), 0);
  SleepingTimeData::Clear();
  EXPECT_EQ(SleepingTimeData::GetSleepingTimeAtStarCount(5, SleepingTimeData::SleepingTimeVariant::Mid), 0);
  EXPECT_EQ(SleepingTimeData::GetMasteryLevel(5), 0);
  // Four lookups leave three errors: counting reached thresholds over no rows gives level 0
  // without needing a row.
  EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(SleepingTimeSheet, AShortRowLogsItsMissingColumnsAndReadsThemAsZero) {
  ExcelTextDataObject sheet;
  sheet.Rows.push_back(Row({0, 1, 2}));
  SleepingTimeData::LoadData(sheet);
  // LoadData replaces the three rows from SetUp rather than adding to them.
  ASSERT_EQ(SleepingTimeData::Rows().size(), 1u);
  EXPECT_EQ(SleepingTimeData::Rows()[0].LowActionCount, 2);
  EXPECT_EQ(SleepingTimeData::Rows()[0].HighGemSkipCost, 0);
  EXPECT_TRUE(log.Contains("Tried to access cell data for undefined column [11]"));
}

}  // namespace
}  // namespace ashvale
