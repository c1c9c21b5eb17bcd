#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/ExcelTextDataObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;
using Rows = std::vector<std::vector<std::string>>;

std::string Lines(std::initializer_list<std::string_view> lines, bool finalLineFeed = false) {
  std::string text;
  bool first = true;
  for (auto line : lines) {
    if (!first) text += '\n';
    text += line;
    first = false;
  }
  if (finalLineFeed) text += '\n';
  return text;
}

Rows CellsOf(const ExcelTextDataObject& sheet) {
  Rows rows;
  for (const auto& row : sheet.Rows) {
    std::vector<std::string> cells;
    for (const auto& cell : row.Data) cells.push_back(cell.Data);
    rows.push_back(cells);
  }
  return rows;
}

bool Import(ExcelTextDataObject& sheet, const std::string& text, std::string name = "_Data_Test") {
  const std::vector<platform::TextAsset> assets{{name, text}};
  return sheet.ImportData(name, assets);
}

struct GoodCase {
  const char* label;
  std::string text;
  std::vector<std::string> headers;
  Rows rows;
  std::vector<std::string> warnings;  // fragments, one per expected warning
};

TEST(ExcelTextDataObjectTest, ReadsTheTextForm) {
  const GoodCase cases[] = {
      {"the ten-line example",
       Lines({"Num Columns: 3", "Id", "Name", "Info", "ROW:1", "d:A1", "e:1", "m:2", "first", "second"}),
       {"Id", "Name", "Info"},
       {{"A1", "", "first\nsecond"}},
       {}},
      {"two columns", Lines({"Num Columns: 2", "A", "B", "ROW:1", "d:x", "d:y"}), {"A", "B"}, {{"x", "y"}}, {}},
      {"a final line feed changes nothing",
       Lines({"Num Columns: 2", "A", "B", "ROW:1", "d:x", "d:y"}, true),
       {"A", "B"},
       {{"x", "y"}},
       {}},
      {"e:3 for the second of five columns",
       Lines({"Num Columns: 5", "A", "B", "C", "D", "E", "ROW:1", "d:a", "e:3", "d:e"}),
       {"A", "B", "C", "D", "E"},
       {{"a", "", "", "", "e"}},
       {}},
      {"e:0 gives no cell and counts no column",
       Lines({"Num Columns: 2", "A", "B", "ROW:1", "d:x", "e:0", "d:y"}),
       {"A", "B"},
       {{"x", "y"}},
       {}},
      {"multi-line lines are raw: carriage returns and blanks stay",
       "Num Columns: 1\r\nA\r\nROW:1\r\nm:2\r\n  first\r\nsecond \r\n",
       {"A"},
       {{"  first\r\nsecond \r"}},
       {}},
      {"payloads are trimmed, any tag other than e: and m: is data, and the tag is the first two characters",
       Lines({"Num Columns: 3", "A  ", "  B", "C", "ROW:1", "d:  word  ", "x:other", " d:\t"}),
       {"A", "  B", "C"},
       {{"word", "other", ":"}},
       {}},
      {"Unicode blanks are trimmed and characters outside ASCII are counted whole",
       Lines({"Num Columns: 2", "A", "B", "ROW:1", "d:\u3000\u9F8D\u00A0", "\u00E9:rest"}),
       {"A", "B"},
       {{"\u9F8D", "rest"}},
       {}},
      {"a carriage-return file",
       "Num Columns: 2\r\nA\r\nB\r\nROW:1\r\nd:x\r\ne:1\r\nROW:2\r\nd:y\r\nd:z\r\n",
       {"A", "B"},
       {{"x", ""}, {"y", "z"}},
       {}},
      {"an empty line ends the row, and the next row starts at its row line",
       Lines({"Num Columns: 2", "A", "B", "ROW:1", "d:x", "", "ROW:2", "d:y", "d:z"}),
       {"A", "B"},
       {{"x"}, {"y", "z"}},
       {"Sheet '_Data_Test', text '_Data_Test' line 6: an empty line ends the row of line 4 after 1 of 2 cells"}},
      {"an empty line in place of a cell ends the row and is the next row's row line",
       Lines({"Num Columns: 2", "A", "B", "ROW:1", "d:x", "", "d:y", "d:z", "ROW:3", "d:p", "d:q"}),
       {"A", "B"},
       {{"x"}, {"y", "z"}, {"p", "q"}},
       {"Sheet '_Data_Test', text '_Data_Test' line 6: an empty line ends the row of line 4 after 1 of 2 cells; "
        "the next row starts at it"}},
      {"blank lines after a row's ending empty line make no row of their own",
       Lines({"Num Columns: 2", "A", "B", "ROW:1", "d:x", "", "", "d:y", "d:z", "", "ROW:3", "d:p", "d:q"}),
       {"A", "B"},
       {{"x"}, {"y", "z"}, {"p", "q"}},
       {"line 6: an empty line ends the row of line 4 after 1 of 2 cells"}},
      {"an e: count past the row's end fills the row to its columns and ends it",
       Lines({"Num Columns: 2", "A", "B", "ROW:1", "e:3", "ROW:2", "d:p", "d:q"}),
       {"A", "B"},
       {{"", ""}, {"p", "q"}},
       {"Sheet '_Data_Test', text '_Data_Test' line 5: the empty-cell count 3 runs past the end of the row of line 4"}},
      {"a multi-line count of 0 skips the next line",
       Lines({"Num Columns: 2", "A", "B", "ROW:1", "m:0", "d:lost", "d:y"}),
       {"A", "B"},
       {{"", "y"}},
       {"line 5: a multi-line cell of 0 lines"}},
      {"a row line as the last line gives no row", Lines({"Num Columns: 1", "A", "ROW:1"}), {"A"}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LogCapture log;
    ExcelTextDataObject sheet;
    ASSERT_TRUE(Import(sheet, c.text));
    EXPECT_EQ(sheet.Headers, c.headers);
    EXPECT_EQ(sheet.NumColumns, static_cast<int>(c.headers.size()));
    EXPECT_EQ(CellsOf(sheet), c.rows);
    EXPECT_TRUE(log.Errors().empty());
    const auto warnings = log.Messages(platform::LogType::Warning);
    ASSERT_EQ(warnings.size(), c.warnings.size());
    for (std::size_t i = 0; i < warnings.size(); ++i)
      EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
  }
}

struct BadCase {
  const char* label;
  std::string text;
  std::vector<std::string> errors;  // exactly these error lines, in order
};

TEST(ExcelTextDataObjectTest, MalformedTextsFailWithTheirMessages) {
  const std::string guard = "Error trying to load Excel-Text Data file: _Data_Test";
  const std::string empty = "Trying to load ExcelTextDataObject from a null or empty set of TextAssets: _Data_Test";
  const BadCase cases[] = {
      {"an empty text", "", {empty, "Text asset is missing headers: _Data_Test"}},
      {"a first line shorter than the token", "Num Columns:", {guard}},
      {"a first line of the token alone", "Num Columns: ", {guard}},
      {"a column count that is not a number", Lines({"Num Columns: x", "A"}), {guard}},
      {"a column count of 0", Lines({"Num Columns: 0", "ROW:1"}), {"Text asset is missing headers: _Data_Test"}},
      {"fewer header lines than columns", Lines({"Num Columns: 3", "A", "B"}), {guard}},
      {"an e: count that is not a number", Lines({"Num Columns: 2", "A", "B", "ROW:1", "e:two", "d:x"}), {guard}},
      {"an m: count that is not a number", Lines({"Num Columns: 1", "A", "ROW:1", "m:1.5", "x"}), {guard}},
      {"a cell line of a lone carriage return", Lines({"Num Columns: 1", "A", "ROW:1", "\r", "ROW:2"}), {guard}},
      {"a cell line of one character outside ASCII",
       Lines({"Num Columns: 1", "A", "ROW:1", "\u00E9", "ROW:2"}),
       {guard}},
      {"a row that runs past the end", Lines({"Num Columns: 2", "A", "B", "ROW:1", "d:x"}), {guard}},
      {"a multi-line block that runs past the end",
       Lines({"Num Columns: 1", "A", "ROW:1", "m:3", "one", "two"}),
       {guard}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LogCapture log;
    ExcelTextDataObject sheet;
    EXPECT_FALSE(Import(sheet, c.text));
    EXPECT_EQ(log.Errors(), c.errors);
  }
}

TEST(ExcelTextDataObjectTest, GuardedFailuresGoToErrorReporting) {
  std::vector<std::string> reported;
  ErrorReportingBackend backend;
  backend.isReportingEnabled = [] { return true; };
  backend.notifyCrashReporter = [&](const std::string& message, const ErrorKeys*) { reported.push_back(message); };
  testing_support::OwnErrorBackend errorBackend(backend);
  LogCapture log;
  ExcelTextDataObject sheet;
  EXPECT_FALSE(Import(sheet, Lines({"Num Columns: 2", "A", "B", "ROW:1", "e:two", "d:x"})));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("'two'"), std::string::npos) << reported[0];
  EXPECT_NE(reported[0].find("line 5"), std::string::npos) << reported[0];
}

TEST(ExcelTextDataObjectTest, NoTextsAtAll) {
  LogCapture log;
  ExcelTextDataObject sheet;
  EXPECT_FALSE(sheet.ImportData("_Data_Test", std::span<const platform::TextAsset>()));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{
                              "Trying to load ExcelTextDataObject from a null or empty set of TextAssets: _Data_Test"});
}

TEST(ExcelTextDataObjectTest, DevelopmentBuildNamesTheMostRecentLine) {
  platform::EngineLog::SetDevelopmentBuild(true);
  LogCapture log;
  ExcelTextDataObject sheet;
  EXPECT_FALSE(Import(sheet, Lines({"Num Columns: 2", "A", "B", "ROW:1", "d:x", "e:two"})));
  EXPECT_EQ(sheet.DebugMostRecentLine(), "e:two");
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"Error trying to load Excel-Text Data file: _Data_Test\nMost recent line: e:two"});

  // With the developer switch the error reaches the caller unhandled.
  DEBUG::AllowCrashIntoDataLoading = true;
  EXPECT_THROW((void)Import(sheet, Lines({"Num Columns: 2", "A", "B", "ROW:1", "e:two"})), SheetFormatError);
  DEBUG::ResetToDefaults();
  platform::EngineLog::SetDevelopmentBuild(false);
}

TEST(ExcelTextDataObjectTest, RowTokenCheckUnderTheDeveloperSwitch) {
  DEBUG::CheckErrors_ThisIsASlowOperation = true;
  LogCapture log;
  ExcelTextDataObject sheet;
  EXPECT_TRUE(Import(sheet, Lines({"Num Columns: 1", "A", "ROW:1", "d:x", "d:y", "d:z", "ROW:2", "d:w"})));
  DEBUG::ResetToDefaults();
  EXPECT_EQ(CellsOf(sheet), (Rows{{"x"}, {"w"}}));
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"Was expecting a ROW: token when parsing _Data_Test but instead got: d:y",
                                      "Sheet '_Data_Test', text '_Data_Test' line 5: not a ROW: line; the lines up "
                                      "to the row line at line 7 are skipped"}));
}

// A damaged row (junk lines, too many or too few of them) costs that row alone: the reader finds the
// next row at its ROW: line, so the rows after it keep their cells and their order.
TEST(ExcelTextDataObjectTest, TheRowsAfterADamagedRowStayAligned) {
  struct Case {
    const char* label;
    std::string text;
    Rows rows;
    std::vector<std::string> errors;  // fragments, one per expected error line
  };
  const Case cases[] = {
      {"junk lines after a whole row are skipped",
       Lines({"Num Columns: 2", "Id", "Name", "ROW:1", "d:1", "d:one", "d:junk", "ÿþ junk", "ROW:2", "d:2",
              "d:two"}),
       {{"1", "one"}, {"2", "two"}},
       {"line 7: not a ROW: line; the lines up to the row line at line 9 are skipped"}},
      {"a row of too few lines ends at the next row line",
       Lines({"Num Columns: 3", "Id", "Name", "Banner", "ROW:1", "d:", "ROW:2", "d:2", "d:two", "d:b2", "ROW:3",
              "d:3", "d:three", "d:b3"}),
       {{""}, {"2", "two", "b2"}, {"3", "three", "b3"}},
       {"line 7: a ROW: line ends the row of line 5 after 1 of 3 cells"}},
      {"junk with no row line after it ends the rows",
       Lines({"Num Columns: 1", "Id", "ROW:1", "d:1", "d:junk", "d:more"}, true),
       {{"1"}},
       {"line 5: not a ROW: line; no row line follows, the rest of the text is skipped"}},
      {"junk before the first row line",
       Lines({"Num Columns: 1", "Id", "d:stray", "ROW:1", "d:1"}),
       {{"1"}},
       {"line 3: not a ROW: line; the lines up to the row line at line 4 are skipped"}},
      {"a junk line ending in a row line that is the last line gives no row",
       Lines({"Num Columns: 1", "Id", "ROW:1", "d:1", "d:junk", "ROW:2"}),
       {{"1"}},
       {"line 5: not a ROW: line"}},
      {"after a row started at an empty line, junk is skipped up to the next row line",
       Lines({"Num Columns: 2", "Id", "Name", "ROW:1", "d:1", "", "d:2", "d:two", "d:junk", "ROW:3", "d:3",
              "d:three"}),
       {{"1"}, {"2", "two"}, {"3", "three"}},
       {"line 9: not a ROW: line; the lines up to the row line at line 10 are skipped"}},
      {"a multi-line cell may hold a row line",
       Lines({"Num Columns: 2", "Id", "Info", "ROW:1", "d:1", "m:2", "ROW: in the text", "more", "ROW:2", "d:2",
              "d:x"}),
       {{"1", "ROW: in the text\nmore"}, {"2", "x"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LogCapture log;
    ExcelTextDataObject sheet;
    ASSERT_TRUE(Import(sheet, c.text));
    EXPECT_EQ(CellsOf(sheet), c.rows);
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), c.errors.size()) << (errors.empty() ? std::string() : errors.front());
    for (std::size_t i = 0; i < errors.size(); ++i)
      EXPECT_NE(errors[i].find(c.errors[i]), std::string::npos) << errors[i];
  }
}

TEST(ExcelTextDataObjectTest, MergesTextsWithTheSameHeaders) {
  const std::vector<platform::TextAsset> assets{
      {"levels_a", Lines({"Num Columns: 2", "Id", "Name", "ROW:1", "d:1", "d:one"}, true)},
      {"levels_b", Lines({"Num Columns: 2", "Id", "Name", "ROW:1", "d:2", "d:two", "ROW:2", "d:3", "d:three"})},
  };
  LogCapture log;
  ExcelTextDataObject sheet;
  ASSERT_TRUE(sheet.ImportData("_Data_Levels", assets));
  EXPECT_EQ(sheet.Headers, (std::vector<std::string>{"Id", "Name"}));
  EXPECT_EQ(CellsOf(sheet), (Rows{{"1", "one"}, {"2", "two"}, {"3", "three"}}));
  EXPECT_TRUE(log.Errors().empty());

  // A new import starts from an empty sheet.
  ASSERT_TRUE(sheet.ImportData("_Data_Levels", std::span(assets).first(1)));
  EXPECT_EQ(CellsOf(sheet), (Rows{{"1", "one"}}));
}

TEST(ExcelTextDataObjectTest, MergeFailsOnDifferentHeaders) {
  const std::string first = Lines({"Num Columns: 2", "Id", "Name", "ROW:1", "d:1", "d:one"});
  const struct {
    const char* label;
    std::string second;
    std::string headerError;
  } cases[] = {
      {"one column more", Lines({"Num Columns: 3", "Id", "Name", "More", "ROW:1", "d:2", "d:two", "d:x"}),
       "Failed to append ExcelTextDataObject resource _Data_Levels, reason=found inconsistent headers (expected 2, "
       "found 3)"},
      {"a name that differs in case", Lines({"Num Columns: 2", "Id", "name", "ROW:1", "d:2", "d:two"}),
       "Failed to append ExcelTextDataObject resource _Data_Levels, reason=found inconsistent headers (expected "
       "'Name', found 'name')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<platform::TextAsset> assets{{"levels_a", first}, {"levels_b", c.second}};
    LogCapture log;
    ExcelTextDataObject sheet;
    EXPECT_FALSE(sheet.ImportData("_Data_Levels", assets));
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  c.headerError, "Failed to merge text assets: headers don't match in files levels_a, levels_b"}));
    EXPECT_EQ(CellsOf(sheet), (Rows{{"1", "one"}})) << "the second file's rows are not added";
  }
}

TEST(ExcelTextDataObjectTest, ImportIsRefusedWhileTheGameRuns) {
  platform::Engine engine;
  LogCapture log;
  ExcelTextDataObject sheet;
  EXPECT_FALSE(Import(sheet, Lines({"Num Columns: 1", "A", "ROW:1", "d:x"})));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Please stop the game before you import data files!"});
  EXPECT_TRUE(sheet.Rows.empty());

  // The asset lookup's path builds sheets while the game runs.
  const platform::TextAsset asset{"_Data_Test", Lines({"Num Columns: 1", "A", "ROW:1", "d:x"})};
  const platform::TextAsset* texts[] = {&asset};
  EXPECT_TRUE(sheet.LoadFromTextAssets("_Data_Test", texts));
  EXPECT_EQ(CellsOf(sheet), (Rows{{"x"}}));
}

TEST(ExcelTextDataObjectTest, TwoColumnDictionary) {
  ExcelTextDataObject sheet;
  ASSERT_TRUE(Import(sheet, Lines({"Num Columns: 3", "Name", "Value", "Notes", "ROW:1", "d:Speed", "d:2", "d:fast",
                                   "ROW:2", "e:3", "ROW:3", "e:1", "d:7", "e:1", "ROW:4", "d:Size", "e:2"})));
  LogCapture log;
  const auto dictionary = sheet.GetTwoColumnDictionary(0, 1);
  EXPECT_EQ(dictionary.NameForDebugging(), "columnDictionary");
  EXPECT_EQ(dictionary.LocationForDebugging(), "ExcelTextDatabase::GetTwoColumnDictionary()");
  ASSERT_EQ(dictionary.Count(), 1);
  ASSERT_NE(dictionary["Speed"], nullptr);
  EXPECT_EQ(dictionary["Speed"], &sheet.Rows[0].Data[1]);
  EXPECT_EQ(dictionary["Size"], nullptr);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                              "Herpaderp loading Global Variable. Variable name is empty, but value is set to [7]!",
                              "Herpaderp loading Global Variable [Size]. The value cell in the data sheet is empty!"}));
}

TEST(ExcelTextDataObjectTest, TwoColumnDictionaryRejectsDuplicatesAndShortRows) {
  ExcelTextDataObject duplicated;
  ASSERT_TRUE(Import(duplicated, Lines({"Num Columns: 2", "N", "V", "ROW:1", "d:A", "d:1", "ROW:2", "d:A", "d:2"})));
  EXPECT_THROW(duplicated.GetTwoColumnDictionary(0, 1), std::invalid_argument);

  ExcelTextDataObject shortRow;
  LogCapture log;
  ASSERT_TRUE(Import(shortRow, Lines({"Num Columns: 2", "N", "V", "ROW:1", "d:A", "", "ROW:2", "d:B", "d:2"})));
  EXPECT_THROW(shortRow.GetTwoColumnDictionary(0, 1), MissingCellError);
}

TEST(ExcelRowDataTest, ColumnsOutOfRangeAnswerNoCell) {
  ExcelRowData row({ExcelCellData("a"), ExcelCellData("")});
  LogCapture log;
  EXPECT_EQ(row.Item(-1), nullptr);
  EXPECT_EQ(row[2], nullptr);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Tried to access cell data for undefined column [-1]",
                                                    "Tried to access cell data for undefined column [2]"}));
  EXPECT_TRUE(row.HasColumn(1));
  EXPECT_FALSE(row.HasColumn(2));
  EXPECT_TRUE(row.HasValue(0));
  EXPECT_FALSE(row.HasValue(1));
  EXPECT_FALSE(row.HasValue(-1));
}

TEST(ExcelRowDataTest, DeepCopyOwnsItsCells) {
  ExcelRowData row({ExcelCellData("Level_7"), ExcelCellData("x")});
  ExcelRowData copy = row.DeepCopy();
  copy[0]->Data = "Level_7_Rerun";
  EXPECT_EQ(row[0]->Data, "Level_7");
  EXPECT_EQ(copy[1]->Data, "x");
}

}  // namespace
}  // namespace ashvale
