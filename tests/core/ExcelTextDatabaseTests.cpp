/*
 * Loads text resources into an ExcelTextDatabase and checks the rows, the cell conversions and the
 * error reports that come out. The constructor does the loading, so a test first registers its
 * texts with the fixture's engine and then builds the database from a list of paths. Failures are
 * watched on two channels at once: the captured log, and an error backend that copies each message
 * and its keys into the fixture. Switches that a test turns on are put back in TearDown.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/ExcelTextDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace {

using ashvale::ExcelCell;
using ashvale::ExcelTextDatabase;
using testing_support::LogCapture;

// Lines joined with carriage return + line feed, as the older exporter wrote them.
std::string CrLf(const std::vector<std::string>& lines) {
  // The last line gets its line ending too, and an empty string still yields "\r\n", which is a
  // line of one carriage return and not an empty one.
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// Members are destroyed in reverse order, so errorBackend goes first, while the vectors its
// callback writes to still exist. Keep it declared after them.
class ExcelTextDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ashvale::ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    // The keys may be null, so reportedKeys can be shorter than reported and the two need not line
    // up by index.
    backend.notifyCrashReporter = [this](const std::string& message, const ashvale::ErrorKeys* keys) {
      reported.push_back(message);
      if (keys) reportedKeys.push_back(*keys);
    };
    errorBackend.emplace(backend);
  }
  // These switches are global to the process. Resetting them here covers a test that leaves early
  // through a failed ASSERT or an exception.
  void TearDown() override {
    ashvale::DEBUG::ResetToDefaults();
    platform::EngineLog::SetDevelopmentBuild(false);
  }

  platform::Engine engine;
  LogCapture log;
  std::vector<std::string> reported;
  std::vector<ashvale::ErrorKeys> reportedKeys;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

TEST_F(ExcelTextDatabaseTest, ReadsRowsKeyedByHeaderAcrossFilesWithTheFirstFilesHeaders) {
  engine.resources().AddText("Data/First", CrLf({"Num Columns: 3", "Id", "Name", "Info", "ROW:1", "d:A1", "e:1", "m:2",
                                                 "first", "second", "ROW:2", "d: spaced ", "d:Bo", "x:y"}));
  // The later file's own header lines are not read: its rows go under the first file's headers.
  engine.resources().AddText("Data/Second", CrLf({"Num Columns: 3", "Other", "Names", "Here", "ROW:1", "e:3"}));
  const std::vector<std::string> paths{"Data/First", "Data/Second"};
  const ExcelTextDatabase database(paths);

  EXPECT_EQ(database.NumColumns, 3);
  EXPECT_EQ(database.Headers, (std::vector<std::string>{"Id", "Name", "Info"}));
  ASSERT_EQ(database.Rows.size(), 3u);
  const auto& first = database.Rows[0];
  EXPECT_EQ(first.m_resourceName, "Data/First");
  EXPECT_EQ(first.Data["Id"].Data, "A1");
  EXPECT_EQ(first.Data["Id"].ColumnHeader, "Id");
  EXPECT_EQ(first.Data["Name"].Data, "");
  // A multi-line cell loses only its last character: the first raw line keeps its carriage return.
  EXPECT_EQ(first.Data["Info"].Data, "first\r\nsecond");
  // Tag and payload are not trimmed; any tag other than e: and m: is data.
  EXPECT_EQ(database.Rows[1].Data["Id"].Data, " spaced ");
  EXPECT_EQ(database.Rows[1].Data["Info"].Data, "y");
  EXPECT_EQ(database.Rows[2].m_resourceName, "Data/Second");
  EXPECT_EQ(database.Rows[2].Data.Count(), 3);
  // Headers are upper-cased here, and the filled count takes in every cell with text, blanks
  // included. The first row has an empty Name and so counts 2 of 3.
  EXPECT_EQ(database.Rows[1].ToString(), "(3 of 3 filled)[ID:  spaced ][NAME: Bo][INFO: y]");
  EXPECT_EQ(first.ToString(), "(2 of 3 filled)[ID: A1][NAME: ][INFO: first\r\nsecond]");
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ExcelTextDatabaseTest, MissingFileIsReportedAndPassedOver) {
  engine.resources().AddText("Data/Present", CrLf({"Num Columns: 1", "Id", "ROW:1", "d:a"}));
  const std::vector<std::string> paths{"Data/Absent", "Data/Present"};
  // The absent path comes first on purpose: the load has to carry on, and the headers then come
  // from the second path.
  const ExcelTextDatabase database(paths);
  ASSERT_EQ(database.Rows.size(), 1u);
  EXPECT_TRUE(log.Contains("Could not find file or load it as a text resource"));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], "DataFileException -- Could not find file or load it as a text resource");
  ASSERT_EQ(reportedKeys.size(), 1u);
  // The path travels in the keys, as the reported message does not contain it.
  EXPECT_EQ(reportedKeys[0].at("data_filename"), "Data/Absent");
}

TEST_F(ExcelTextDatabaseTest, FileThatDoesNotParseIsReportedAndAddsNoRow) {
  struct Case {
    const char* name;
    std::string text;
  };
  // In EmptyCellLine the bare "\n" makes a line of no characters, which CrLf cannot produce.
  // LoneCarriageReturn has a whole first row before the bad one, so it also shows that rows read
  // before the failure are not kept.
  const std::vector<Case> cases = {
      {"NoColumnCount", CrLf({"Num Columns: many", "Id", "ROW:1", "d:a"})},
      // Empty lines are cell lines too, and an empty line has no character to lose.
      {"EmptyCellLine", CrLf({"Num Columns: 2", "Id", "Name", "ROW:1", "d:a"}) + "\n" + "ROW:2\r\n"},
      {"LoneCarriageReturn", CrLf({"Num Columns: 1", "Id", "ROW:1", "d:a", "ROW:2", ""})},
      {"BadCount", CrLf({"Num Columns: 1", "Id", "ROW:1", "e:x"})},
      {"MoreCellsThanColumns", CrLf({"Num Columns: 2", "Id", "Name", "ROW:1", "e:3"})},
      {"BlockPastTheEnd", CrLf({"Num Columns: 2", "Id", "Info", "ROW:1", "d:a", "m:5", "only"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log belongs to the fixture and lives through the whole loop, so without this a message
    // from an earlier case could satisfy the check below.
    log.Clear();
    engine.resources().AddText("Data/Broken", c.text);
    engine.resources().AddText("Data/Good", CrLf({"Num Columns: 1", "Key", "ROW:1", "d:ok"}));
    const std::vector<std::string> paths{"Data/Broken", "Data/Good"};
    const ExcelTextDatabase database(paths);
    EXPECT_TRUE(log.Contains("Error trying to load Excel-Text Data file: \nData/Broken"));
    if (database.Headers.empty()) continue;  // the broken file failed before any header was kept
    // This checks which file the rows come from, not how many there are.
    for (const auto& row : database.Rows) EXPECT_EQ(row.m_resourceName, "Data/Good");
  }
}

TEST_F(ExcelTextDatabaseTest, DevelopmentBuildNamesTheMostRecentLine) {
  platform::EngineLog::SetDevelopmentBuild(true);
  engine.resources().AddText("Data/Broken", CrLf({"Num Columns: 1", "Id", "ROW:1", "e:x"}));
  const std::vector<std::string> paths{"Data/Broken"};
  const ExcelTextDatabase database(paths);
  // The quoted line is the raw one, so it still ends in its carriage return.
  EXPECT_TRUE(log.Contains("Error trying to load Excel-Text Data file: \nData/Broken\nMost recent line: e:x\r"));

  ashvale::DEBUG::AllowCrashIntoDataLoading = true;
  // The braces matter: with parentheses this statement would declare a new variable called paths
  // instead of building a database from the list.
  EXPECT_THROW(ExcelTextDatabase{paths}, std::exception);
}

TEST_F(ExcelTextDatabaseTest, CellConversionsParseStrictlyAndReportFailures) {
  EXPECT_EQ(ExcelCell(" 12 ", "Speed").Int32(), 12);
  EXPECT_FLOAT_EQ(ExcelCell("-1e2").Float(), -100.0f);
  EXPECT_EQ(ExcelCell("2,5").RangeI()->Max, 5);
  EXPECT_EQ(ExcelCell("3").RangeI()->Min, 3);
  EXPECT_FLOAT_EQ(ExcelCell("0.5,1.5").RangeF()->Max, 1.5f);
  EXPECT_EQ(ExcelCell("a b  c").StringNoSpaces(), "abc");
  // Pieces are trimmed and empty ones are kept, so "a, b,,c" gives four entries. An empty cell
  // gives no array at all, not an array of one empty string.
  EXPECT_EQ(*ExcelCell("a, b,,c").StringArray(), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_FALSE(ExcelCell("").StringArray().has_value());
  EXPECT_TRUE(ExcelCell("X").Bool());
  // Text that is not a true value reads as false without an error, unlike the number conversions
  // below.
  EXPECT_FALSE(ExcelCell("yes").Bool());
  EXPECT_TRUE(log.Errors().empty());

  // A failed number conversion answers 0, while a failed range answers no value. The message names
  // the row given to the cell, or (unknown) when none was given.
  EXPECT_EQ(ExcelCell("12.0", "Speed").Int32(), 0);
  EXPECT_TRUE(
      log.Contains("Error in ExcelCell::Int32(). Trying to convert:\n\n   12.0\n\n...to an Int32 under row Speed."));
  EXPECT_EQ(ExcelCell("abc").Float(), 0.0f);
  EXPECT_TRUE(
      log.Contains("Error in ExcelCell::Float(). Trying to convert:\n\n   abc\n\n...to a float under row (unknown)."));
  EXPECT_FALSE(ExcelCell("2,x", "Count").RangeI().has_value());
  EXPECT_TRUE(log.Contains("...to a RangeI under row Count."));
  EXPECT_FALSE(ExcelCell("", "Time").RangeF().has_value());
  EXPECT_TRUE(
      log.Contains("Error in ExcelCell::RangeF(). Trying to convert:\n\n   \n\n...to a RangeF under row Time."));
  // One report for each failed conversion above: Int32, Float, RangeI and RangeF.
  EXPECT_EQ(reported.size(), 4u);
}

TEST_F(ExcelTextDatabaseTest, TwoColumnDictionaryByHeaderNamesPassesHalfEmptyRowsSilently) {
  engine.resources().AddText("Data/Globals", CrLf({"Num Columns: 2", "Name", "Value", "ROW:1", "d:Speed", "d:2",
                                                   "ROW:2", "e:2", "ROW:3", "e:1", "d:7", "ROW:4", "d:Size", "e:1"}));
  const std::vector<std::string> paths{"Data/Globals"};
  const ExcelTextDatabase database(paths);
  // Of the four rows only Speed has both a name and a value. The rows with nothing, with only 7
  // and with only Size are dropped without a message, whereas ExcelTextDataObject logs errors for
  // the last two kinds.
  const auto dictionary = database.GetTwoColumnDictionary("Name", "Value");
  ASSERT_EQ(dictionary.Count(), 1);
  EXPECT_EQ(dictionary["Speed"]->Int32(), 2);
  // An unknown header name gives an empty dictionary and does not throw.
  EXPECT_EQ(database.GetTwoColumnDictionary("Name", "Missing").Count(), 0);
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
