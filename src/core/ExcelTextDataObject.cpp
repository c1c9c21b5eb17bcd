/*
 * Builds a sheet from exported text and offers a name-to-value lookup over two of its columns.
 * Both imports clear the old headers and rows, then go through RunGuarded to a loop that parses
 * one text after another. The first text sets the headers; later ones must match them and append
 * their rows. Within a text, m_parseLineIndex is the shared cursor: ParseHeaders leaves it after
 * the column names, ParseDataRow moves it row by row and ReadMultilineData moves it inside a cell.
 * Lines are views into the asset's text, which must stay unchanged during the parse.
 */
#include "core/ExcelTextDataObject.h"

#include <exception>

#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/SheetTextUtils.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr std::size_t kNumColumnsTokenLength = 13;  // "Num Columns: " in characters

// Text that ends with a line feed gives a last, empty line: two terminated lines become three
// entries. Empty text gives one empty line, so the result always has a first entry. The views
// point into text and hold no copy.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 8 + 1);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

bool IsRowLine(std::string_view line) {
  return line.starts_with(ExcelTextDataObject::K_TOKEN_ROW_NUMBER);
}

std::string Where(const platform::TextAsset& textAsset, std::int64_t lineIndex) {
  return "text '" + textAsset.name + "' line " + std::to_string(lineIndex + 1);
}

// Cell reads turn a bad number into 0, but a count must throw: it decides how many lines or
// columns are consumed, and a made-up 0 would shift what follows. Zero and negative counts are
// returned as they are, for the caller to deal with.
std::int32_t ParseCount(const platform::TextAsset& textAsset, std::int64_t lineIndex, std::string_view payload,
                        std::string_view tag) {
  const auto count = SheetTextUtils::ParseInt32(payload);
  if (!count) {
    throw SheetFormatError("The " + std::string(tag) + " count '" + std::string(payload) + "' is not a number (" +
                           Where(textAsset, lineIndex) + ")");
  }
  return *count;
}

// Copies the most recent cell line into the sheet's debug field when a parse ends, however it ends.
class MostRecentLineKeeper {
 public:
  MostRecentLineKeeper(std::string_view& view, std::string& target) : m_view(view), m_target(target) {}
  // This also runs while an exception unwinds, so the debug copy is filled before RunGuarded's
  // catch block puts it in the message. The view is then reset because it points into the asset's
  // text, which may not live as long as the sheet.
  ~MostRecentLineKeeper() {
    if (platform::EngineLog::IsDevelopmentBuild()) m_target.assign(m_view);
    m_view = {};
  }
  MostRecentLineKeeper(const MostRecentLineKeeper&) = delete;
  MostRecentLineKeeper& operator=(const MostRecentLineKeeper&) = delete;

 private:
  std::string_view& m_view;
  std::string& m_target;
};

}  // namespace

ExcelTextDataObject::TwoColumnDictionary ExcelTextDataObject::GetTwoColumnDictionary(std::int32_t column1,
                                                                                     std::int32_t column2) const {
  TwoColumnDictionary dictionary("columnDictionary", "ExcelTextDatabase::GetTwoColumnDictionary()");
  for (std::size_t rowIndex = 0; rowIndex < Rows.size(); ++rowIndex) {
    const ExcelRowData& row = Rows[rowIndex];
    // Item logs an absent column itself, so a bad column index leaves a log entry before the
    // exception.
    const ExcelCellData* key = row.Item(column1);
    const ExcelCellData* value = row.Item(column2);
    if (key == nullptr || value == nullptr) {
      throw MissingCellError("Row " + std::to_string(rowIndex) + " of sheet '" + Name + "' has no column " +
                             std::to_string(key == nullptr ? column1 : column2));
    }
    // A row of "Speed" and "5" is added, a row with just one of the two texts is logged, and a row
    // with neither falls through every branch silently.
    const bool hasKey = !key->Data.empty();
    const bool hasValue = !value->Data.empty();
    if (hasKey && hasValue) {
      dictionary.Add(key->Data, value);
    } else if (!hasKey && hasValue) {
      platform::EngineLog::LogError(TextFormat::Format(
          "Herpaderp loading Global Variable. Variable name is empty, but value is set to [{0}]!", value->Data));
    } else if (hasKey && !hasValue) {
      platform::EngineLog::LogError(TextFormat::Format(
          "Herpaderp loading Global Variable [{0}]. The value cell in the data sheet is empty!", key->Data));
    }
  }
  return dictionary;
}

bool ExcelTextDataObject::ImportData(std::string_view textAssetName, std::span<const platform::TextAsset> textAssets) {
  // The pointers refer to the caller's assets and are needed just for this call; passing them on
  // selects the overload that does the work.
  std::vector<const platform::TextAsset*> pointers;
  pointers.reserve(textAssets.size());
  for (const auto& asset : textAssets) pointers.push_back(&asset);
  return ImportData(textAssetName, pointers);
}

bool ExcelTextDataObject::ImportData(std::string_view textAssetName,
                                     std::span<const platform::TextAsset* const> textAssets) {
  // Clearing comes before the engine check, so a refused import empties the sheet as well. Empty
  // Headers is also how ParseHeaders recognises the first text.
  Headers.clear();
  Rows.clear();
  if (platform::Engine::Current() != nullptr) {
    platform::EngineLog::LogError("Please stop the game before you import data files!");
    return false;
  }
  return RunGuarded(textAssetName, textAssets);
}

bool ExcelTextDataObject::LoadFromTextAssets(std::string_view textAssetName,
                                             std::span<const platform::TextAsset* const> textAssets) {
  // Without this, the new text would be compared with the previous headers and its rows added to
  // the old ones.
  Headers.clear();
  Rows.clear();
  return RunGuarded(textAssetName, textAssets);
}

bool ExcelTextDataObject::RunGuarded(std::string_view textAssetName,
                                     std::span<const platform::TextAsset* const> textAssets) {
  // Set before parsing because the parse messages name the sheet.
  Name = std::string(textAssetName);
  const bool developmentBuild = platform::EngineLog::IsDevelopmentBuild();
  // A developer can let a data error reach them unhandled.
  if (developmentBuild && DEBUG::AllowCrashIntoDataLoading) return LoadAndParseData(textAssetName, textAssets);
  try {
    return LoadAndParseData(textAssetName, textAssets);
  } catch (const std::exception& error) {
    // Nothing is cleared here: rows finished before the error stay in Rows, so a false answer does
    // not mean an empty sheet.
    ErrorReporting::RecordException(error);
    std::string message = "Error trying to load Excel-Text Data file: " + std::string(textAssetName);
    // Empty when the header lines failed, since no cell line had been read by then.
    if (developmentBuild) message += "\nMost recent line: " + m_debug_mostRecentLine;
    platform::EngineLog::LogError(message);
    return false;
  }
}

bool ExcelTextDataObject::LoadAndParseData(std::string_view textAssetName,
                                           std::span<const platform::TextAsset* const> textAssets) {
  if (textAssets.empty()) {
    platform::EngineLog::LogError("Trying to load ExcelTextDataObject from a null or empty set of TextAssets: " +
                                  std::string(textAssetName));
    return false;
  }
  std::int32_t expectedCount = 0;
  for (std::size_t i = 0; i < textAssets.size(); ++i) {
    const platform::TextAsset* textAsset = textAssets[i];
    const FileHeaders headers = LoadAndParseData_ForSingleFile(textAssetName, textAsset);
    // A count of 0 stands for a null or empty text as well as for a column count below 1. Loading
    // stops there and later texts are not read.
    if (headers.count == 0) {
      platform::EngineLog::LogError("Text asset is missing headers: " + (textAsset ? textAsset->name : std::string()));
      return false;
    }
    if (i == 0) {
      expectedCount = headers.count;
    } else if (headers.count != expectedCount || !headers.matches) {
      // The matches flag catches what the count cannot: "Id, Name" and "Id, Title" both have 2
      // columns but differ in a name. Rows of the texts before this one have already been added.
      std::string names;
      for (std::size_t j = 0; j < textAssets.size(); ++j) {
        if (j > 0) names += ", ";
        if (textAssets[j]) names += textAssets[j]->name;
      }
      platform::EngineLog::LogError("Failed to merge text assets: headers don't match in files " + names);
      return false;
    }
  }
  return true;
}

ExcelTextDataObject::FileHeaders ExcelTextDataObject::LoadAndParseData_ForSingleFile(
    std::string_view textAssetName, const platform::TextAsset* textAsset) {
  if (textAsset == nullptr || textAsset->text.empty()) {
    platform::EngineLog::LogError("Trying to load ExcelTextDataObject from a null or empty set of TextAssets: " +
                                  std::string(textAssetName));
    return {};
  }
  const std::vector<std::string_view> lines = SplitLines(textAsset->text);
  MostRecentLineKeeper keeper(m_mostRecentLineView, m_debug_mostRecentLine);
  // The cursor starts again for each text, while Headers and Rows carry on from the one before.
  m_parseLineIndex = 0;
  const FileHeaders headers = ParseHeaders(textAssetName, lines);
  if (headers.count <= 0) return {};
  // Returning before the row loop keeps a mismatched text from adding rows under the wrong
  // columns.
  if (!headers.matches) return headers;
  // The last line never starts a row, as no cell line could follow it; usually it is the empty
  // entry after the final line feed. With 10 lines the loop runs while the cursor is at 8 or less.
  // It ends because each ParseDataRow call moves past its start line or leaves the cursor at the
  // end.
  const std::int64_t lastLine = static_cast<std::int64_t>(lines.size()) - 1;
  while (m_parseLineIndex < lastLine) ParseDataRow(textAssetName, *textAsset, lines);
  return headers;
}

ExcelTextDataObject::FileHeaders ExcelTextDataObject::ParseHeaders(std::string_view textAssetName,
                                                                   const std::vector<std::string_view>& lines) {
  const std::string_view first = lines[0];
  // The prefix is skipped by length and its wording is not compared. For "Num Columns: 3" the
  // offset is 13 and "3" is parsed.
  const auto offset = SheetTextUtils::OffsetOfUnits(first, kNumColumnsTokenLength);
  if (!offset) throw SheetFormatError("The first line is too short for the column count: '" + std::string(first) + "'");
  const auto count = SheetTextUtils::ParseInt32(first.substr(*offset));
  if (!count)
    throw SheetFormatError("The column count of the first line is not a number: '" + std::string(first) + "'");
  const std::int32_t n = *count;

  FileHeaders result{n, true};
  // Stored and compared names both come through here, so white space at the end of a line cannot
  // cause a mismatch. With 3 columns in a text of 3 lines, index 3 is already past the end and
  // throws.
  const auto headerLine = [&](std::int32_t index) {
    if (static_cast<std::size_t>(index) >= lines.size()) {
      throw SheetFormatError("The text ends at line " + std::to_string(lines.size()) + " before its " +
                             std::to_string(n) + " column names");
    }
    return SheetTextUtils::TrimEnd(lines[static_cast<std::size_t>(index)]);
  };
  if (Headers.empty()) {
    NumColumns = n;
    for (std::int32_t i = 1; i <= n; ++i) Headers.emplace_back(headerLine(i));
  } else if (n != NumColumns) {
    platform::EngineLog::LogError(
        TextFormat::Format("Failed to append ExcelTextDataObject resource {0}, reason=found inconsistent headers "
                           "(expected {1}, found {2})",
                           textAssetName, NumColumns, n));
    result.matches = false;
  } else {
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::string_view name = headerLine(i);
      const std::string& stored = Headers[static_cast<std::size_t>(i - 1)];
      if (name != stored) {
        platform::EngineLog::LogError("Failed to append ExcelTextDataObject resource " + std::string(textAssetName) +
                                      ", reason=found inconsistent headers (expected '" + stored + "', found '" +
                                      std::string(name) + "')");
        result.matches = false;
        break;
      }
    }
  }
  m_parseLineIndex = n > 0 ? n + 1 : 1;
  // A negative count is reported as 0, the value LoadAndParseData takes to mean missing headers.
  if (n <= 0) result.count = 0;
  return result;
}

// Throws when a row or a multi-line cell needs a line beyond the text, which ends the whole load
// instead of storing a partial row.
std::string_view ExcelTextDataObject::LineAt(const platform::TextAsset& textAsset,
                                             const std::vector<std::string_view>& lines, std::int64_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) {
    throw SheetFormatError("Sheet '" + Name + "': a row runs past the end of text '" + textAsset.name + "' (" +
                           std::to_string(lines.size()) + " lines)");
  }
  return lines[static_cast<std::size_t>(index)];
}

// Reads one row from the cursor and leaves the cursor where the next row should start. Rows is
// touched by the last statement alone, so an exception or an early return adds nothing.
void ExcelTextDataObject::ParseDataRow(std::string_view textAssetName, const platform::TextAsset& textAsset,
                                       const std::vector<std::string_view>& lines) {
  if (DEBUG::CheckErrors_ThisIsASlowOperation) {
    const std::string_view rowLine = LineAt(textAsset, lines, m_parseLineIndex);
    if (!rowLine.starts_with(K_TOKEN_ROW_NUMBER)) {
      platform::EngineLog::LogError("Was expecting a ROW: token when parsing " + std::string(textAssetName) +
                                    " but instead got: " + std::string(rowLine));
    }
  }
  // An empty line where a row line belongs is one, as the format has it: a row ended early by an
  // empty line goes on with the next row at that line.
  const bool startsAtEmptyLine = LineAt(textAsset, lines, m_parseLineIndex).empty();
  // Every row the exporter writes starts with its ROW: line, and no cell line does (cells are tagged),
  // so a row line is where the rows can be found again after a damaged one. Lines where a row line
  // belongs are skipped up to the next one; the rows after a damaged row keep their places.
  if (!startsAtEmptyLine && !IsRowLine(LineAt(textAsset, lines, m_parseLineIndex))) {
    const std::int64_t from = m_parseLineIndex;
    bool skippedText = false;
    for (; static_cast<std::size_t>(m_parseLineIndex) < lines.size(); ++m_parseLineIndex) {
      const std::string_view skipped = lines[static_cast<std::size_t>(m_parseLineIndex)];
      if (IsRowLine(skipped)) break;
      // Blank lines are passed over without a log entry; one line with other text is enough to
      // report the whole stretch. With "d:x" at index 7 and "ROW:4" at index 8, the cursor moves
      // from 7 to 8.
      skippedText = skippedText || !SheetTextUtils::Trim(skipped).empty();
    }
    const bool found = static_cast<std::size_t>(m_parseLineIndex) < lines.size();
    if (skippedText) {
      platform::EngineLog::LogError(
          "Sheet '" + Name + "', " + Where(textAsset, from) + ": not a ROW: line; " +
          (found ? "the lines up to the row line at line " + std::to_string(m_parseLineIndex + 1) + " are skipped"
                 : std::string("no row line follows, the rest of the text is skipped")));
    }
    // As in the row loop, a row line that is the text's last line starts no row.
    if (static_cast<std::size_t>(m_parseLineIndex) + 1 >= lines.size()) return;
  }
  // Kept for the messages below, since the cursor moves on with the cells.
  const std::int64_t rowLineIndex = m_parseLineIndex;
  ++m_parseLineIndex;

  std::vector<ExcelCellData> cells;
  // NumColumns is at least 1 here, because a text without columns returns before its rows are
  // read, so the cast cannot wrap.
  cells.reserve(static_cast<std::size_t>(NumColumns));
  // Stays equal to cells.size(). Being 64 bits wide, it can take any 32-bit count in the sum below
  // without overflow.
  std::int64_t column = 0;
  while (column < NumColumns) {
    const std::string_view line = LineAt(textAsset, lines, m_parseLineIndex);
    // Lines of no cell after an empty row line (blank lines between rows, or before a row line) make
    // no row of their own.
    if (startsAtEmptyLine && cells.empty() && (line.empty() || IsRowLine(line))) return;
    if (line.empty()) {
      // Every remaining column reads this same empty line: the row ends here, and the empty line is
      // then taken as the next row's ROW: line.
      const bool atEnd = static_cast<std::size_t>(m_parseLineIndex) + 1 == lines.size();
      platform::EngineLog::LogWarning(
          "Sheet '" + Name + "', " + Where(textAsset, m_parseLineIndex) + ": an empty line ends the row of line " +
          std::to_string(rowLineIndex + 1) + " after " + std::to_string(cells.size()) + " of " +
          std::to_string(NumColumns) +
          (atEnd ? " cells at the end of the text" : " cells; the next row starts at it"));
      break;
    }
    if (IsRowLine(line)) {
      // The next row's line where a cell belongs: this row is short, and the next one starts here.
      platform::EngineLog::LogError("Sheet '" + Name + "', " + Where(textAsset, m_parseLineIndex) +
                                    ": a ROW: line ends the row of line " + std::to_string(rowLineIndex + 1) +
                                    " after " + std::to_string(cells.size()) + " of " + std::to_string(NumColumns) +
                                    " cells");
      break;
    }
    // Recorded before the line is parsed, so a failure in it names this line. Storing a view
    // avoids a string copy per cell.
    m_mostRecentLineView = line;
    const auto tagEnd = SheetTextUtils::OffsetOfUnits(line, 2);
    if (!tagEnd) {
      throw SheetFormatError("A cell line of one character: '" + std::string(line) + "' (" +
                             Where(textAsset, m_parseLineIndex) + ")");
    }
    // "d: 5 " splits after two characters into the tag "d:" and the payload "5".
    const std::string_view tag = SheetTextUtils::Trim(line.substr(0, *tagEnd));
    const std::string_view payload = SheetTextUtils::Trim(line.substr(*tagEnd));
    if (tag == K_TOKEN_EMPTY_CELL_COUNT) {
      const std::int32_t count = ParseCount(textAsset, m_parseLineIndex, payload, tag);
      // With 5 columns and 2 already filled, "e:2" adds two empty cells and leaves one column to
      // read, while "e:4" would reach 6 and is cut to 5. A count below 1 adds no cell and just
      // uses up its line.
      if (count >= 1) {
        if (column + count > NumColumns) {
          // The count is data: the row never gets more cells than it has columns, and ends here.
          platform::EngineLog::LogWarning("Sheet '" + Name + "', " + Where(textAsset, m_parseLineIndex) +
                                          ": the empty-cell count " + std::to_string(count) +
                                          " runs past the end of the row of line " + std::to_string(rowLineIndex + 1) +
                                          ", which ends with its " + std::to_string(NumColumns) + " columns");
          cells.resize(static_cast<std::size_t>(NumColumns));
          column = NumColumns;
        } else {
          cells.resize(cells.size() + static_cast<std::size_t>(count));
          column += count;
        }
      }
    } else if (tag == K_TOKEN_DATA_MULTILINE) {
      const std::int32_t count = ParseCount(textAsset, m_parseLineIndex, payload, tag);
      if (count < 1) {
        platform::EngineLog::LogWarning("Sheet '" + Name + "', " + Where(textAsset, m_parseLineIndex) +
                                        ": a multi-line cell of " + std::to_string(count) +
                                        " lines; the line after it is skipped");
      }
      // With "m:2" at index 10, the call returns with the cursor at 12, the last raw line, and the
      // step at the end of the loop moves it to 13.
      cells.emplace_back(ReadMultilineData(textAsset, lines, count));
      ++column;
    } else {
      // Any tag other than the two above lands here, not just "d:"; the tag is dropped and the
      // payload becomes the cell.
      cells.emplace_back(std::string(payload));
      ++column;
    }
    // The breaks and the return above bypass this step on purpose, so that the line that ended the
    // row is read again as the start of the next.
    ++m_parseLineIndex;
  }
  // A row ended early is stored with the cells it has, even none when an empty line directly
  // follows its ROW: line. Readers must therefore expect missing columns.
  Rows.emplace_back(std::move(cells));
}

// Takes lineCount lines as they are, so an empty line or one starting with "ROW:" is plain text
// here and does not end the row. On entry the cursor is on the "m:" line.
std::string ExcelTextDataObject::ReadMultilineData(const platform::TextAsset& textAsset,
                                                   const std::vector<std::string_view>& lines, std::int32_t lineCount) {
  ++m_parseLineIndex;
  std::string text;
  for (std::int32_t i = 0; i < lineCount; ++i) {
    text += LineAt(textAsset, lines, m_parseLineIndex);
    // Line feeds go between lines only: 3 lines get 2. The cursor stays on the last one because
    // the caller makes the final step.
    if (i < lineCount - 1) {
      text += '\n';
      ++m_parseLineIndex;
    }
  }
  return text;
}

}  // namespace ashvale
