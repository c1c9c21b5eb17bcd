/*
 * Parses a line-based text form of spreadsheets into rows of header-keyed cells, and converts cell
 * text on request. The constructor takes the resources in order; LoadFile wraps the parse so that
 * a failure is recorded and undone, and ParseFile walks one line cursor over the text. The first
 * file that parses fixes Headers and NumColumns, and later files are read against them, so the
 * order of the paths matters. Cells keep plain text, so a bad number surfaces only when a
 * conversion is called.
 */
#include "core/ExcelTextDatabase.h"

#include <algorithm>

#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/ExcelCellData.h"
#include "core/ExcelTextDataObject.h"
#include "core/LoadedXmlData.h"
#include "core/SheetTextUtils.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
  return SheetTextUtils::Split(text, '\n');
}

// The text without its last character (a whole UTF-8 sequence); none for the empty text.
std::optional<std::string_view> WithoutLastCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so the cut steps back to the lead byte:
  // for "aé" (61 C3 A9) end goes from 2 to 1 and "a" remains. A closing carriage return is one
  // byte and goes alone.
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Changes a to z only, whatever the locale; bytes of multi-byte UTF-8 sequences pass through
// unchanged.
char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// --- ExcelCell ---

void ExcelCell::ReportConversionFailure(std::string_view function, std::string_view target) const {
  const std::string message = "Error in ExcelCell::" + std::string(function) + "(). Trying to convert:\n\n   " + Data +
                              "\n\n...to " + std::string(target) + " under row " + ColumnHeader + ".";
  ErrorReporting::RecordException(SheetFormatError(message), message);
}

std::string ExcelCell::StringNoSpaces() const {
  std::string text = Data;
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

std::int32_t ExcelCell::Int32() const {
  if (const auto value = SheetTextUtils::ParseInt32(Data)) return *value;
  ReportConversionFailure("Int32", "an Int32");
  return 0;
}

float ExcelCell::Float() const {
  if (const auto value = SheetTextUtils::ParseFloat(Data)) return *value;
  ReportConversionFailure("Float", "a float");
  return 0.0f;
}

bool ExcelCell::Bool() const {
  return ExcelCellData(Data).Bool();
}

std::optional<RangeI> ExcelCell::RangeI() const {
  const auto parts = SheetTextUtils::Split(Data, ',');
  const auto min = SheetTextUtils::ParseInt32(parts[0]);
  // A single value serves as both ends: "5" gives 5 to 5, "2,8" gives 2 to 8. Parts after the
  // second are not read.
  const auto max = parts.size() >= 2 ? SheetTextUtils::ParseInt32(parts[1]) : min;
  if (!min || !max) {
    ReportConversionFailure("RangeI", "a RangeI");
    return std::nullopt;
  }
  // Qualified because inside the class RangeI names this method, not the type.
  return ashvale::RangeI(*min, *max);
}

std::optional<RangeF> ExcelCell::RangeF() const {
  const auto parts = SheetTextUtils::Split(Data, ',');
  const auto min = SheetTextUtils::ParseFloat(parts[0]);
  const auto max = parts.size() >= 2 ? SheetTextUtils::ParseFloat(parts[1]) : min;
  if (!min || !max) {
    ReportConversionFailure("RangeF", "a RangeF");
    return std::nullopt;
  }
  return ashvale::RangeF(*min, *max);
}

std::optional<std::vector<std::string>> ExcelCell::StringArray() const {
  if (Data.empty()) return std::nullopt;
  std::vector<std::string> parts;
  for (const std::string_view part : SheetTextUtils::Split(Data, ',')) parts.emplace_back(SheetTextUtils::Trim(part));
  return parts;
}

// --- ExcelRow ---

std::string ExcelRow::ToString() const {
  // For the cells Name = Bob and Age = empty, taken in that order, the result is "(1 of 2
  // filled)[NAME: Bob][AGE: ]".
  int filled = 0;
  std::string cells;
  for (const auto& [header, cell] : Data) {
    if (!cell.Data.empty()) ++filled;
    std::string upper = header;
    std::transform(upper.begin(), upper.end(), upper.begin(), AsciiUpper);
    cells += "[" + upper + ": " + cell.Data + "]";
  }
  return "(" + std::to_string(filled) + " of " + std::to_string(Data.Count()) + " filled)" + cells;
}

// --- ExcelTextDatabase ---

ExcelTextDatabase::ExcelTextDatabase(std::span<const std::string> resourcePaths) {
  for (const std::string& path : resourcePaths) {
    const std::optional<std::string> text = LoadedXmlData::FetchBundledOrBuiltInText(path);
    if (!text) {
      ErrorReporting::RecordException("DataFileException", "Could not find file or load it as a text resource",
                                      ErrorKeys{{"data_filename", path}});
      continue;
    }
    LoadFile(path, *text);
  }
}

void ExcelTextDatabase::LoadFile(std::string_view resourcePath, std::string_view text) {
  m_debug_mostRecentResourceFile = std::string(resourcePath);
  const bool developmentBuild = platform::EngineLog::IsDevelopmentBuild();
  // A developer can let a data error reach them unhandled.
  if (developmentBuild && DEBUG::AllowCrashIntoDataLoading) {
    ParseFile(resourcePath, text);
    return;
  }
  // Marks of the state before this file, used to undo a partial parse. If the first file fails
  // inside a row, NumColumns returns to -1 and Headers to empty, so the next file supplies the
  // headers instead.
  const std::size_t rowsBefore = Rows.size();
  const std::size_t headersBefore = Headers.size();
  const std::int32_t columnsBefore = NumColumns;
  try {
    ParseFile(resourcePath, text);
  } catch (const std::exception& error) {
    // A file that does not parse leaves nothing of itself behind.
    Rows.erase(Rows.begin() + static_cast<std::ptrdiff_t>(rowsBefore), Rows.end());
    Headers.resize(headersBefore);
    NumColumns = columnsBefore;
    std::string message = "Error trying to load Excel-Text Data file: \n" + std::string(resourcePath);
    if (developmentBuild) message += "\nMost recent line: " + m_debug_mostRecentLine;
    ErrorReporting::RecordException(error, message);
  }
}

std::string_view ExcelTextDatabase::CutLine(const std::vector<std::string_view>& lines, std::size_t index) {
  if (index >= lines.size()) {
    throw SheetFormatError("The text ends at line " + std::to_string(lines.size()) + " inside a row");
  }
  // Kept before the cut, so that an empty line is still the one shown in LoadFile's message.
  if (platform::EngineLog::IsDevelopmentBuild()) m_debug_mostRecentLine = std::string(lines[index]);
  const auto cut = WithoutLastCharacter(lines[index]);
  if (!cut) throw SheetFormatError("Line " + std::to_string(index + 1) + " is empty");
  return *cut;
}

void ExcelTextDatabase::ParseFile(std::string_view resourcePath, std::string_view text) {
  const std::vector<std::string_view> lines = SplitLines(text);
  m_parseLineIndex = 0;
  // A negative value means that no file has supplied headers yet. The first line then holds the
  // count and the following lines one header each; NumColumns is set last, once all of them were
  // read.
  if (NumColumns < 0) {
    const auto countStart = SheetTextUtils::OffsetOfUnits(lines[0], K_TOKEN_NUM_COLUMNS.size());
    const auto count = countStart ? SheetTextUtils::ParseInt32(lines[0].substr(*countStart)) : std::nullopt;
    if (!count || *count < 1) throw SheetFormatError("The first line does not give a column count");
    for (std::int32_t i = 1; i <= *count; ++i) Headers.emplace_back(CutLine(lines, static_cast<std::size_t>(i)));
    NumColumns = *count;
  }
  // Later files are taken to have the same headers.
  auto cursor = static_cast<std::size_t>(NumColumns) + 1;

  const auto addCell = [this](ExcelRow& row, std::int32_t column, std::string cellText) {
    if (column >= static_cast<std::int32_t>(Headers.size())) {
      throw SheetFormatError("A row has more cells than the " + std::to_string(Headers.size()) + " columns");
    }
    const std::string& header = Headers[static_cast<std::size_t>(column)];
    row.Data.Add(header, ExcelCell(std::move(cellText), header));
  };
  const auto count = [](std::string_view payload, std::size_t line) {
    const auto k = SheetTextUtils::ParseInt32(payload);
    if (!k) throw SheetFormatError("Line " + std::to_string(line + 1) + " does not give a count");
    return *k;
  };

  // At the top of each pass the cursor is on a row line. With 2 columns the count is at index 0,
  // the headers at 1 and 2, the first row line at 3 and its first cell at 4. A row line with
  // nothing after it starts no row.
  while (cursor + 1 < lines.size()) {
    ++cursor;  // past the row line
    ExcelRow row;
    row.m_resourceName = std::string(resourcePath);
    // Cells, not lines, drive this loop: one line can fill several columns, and one cell can span
    // several lines.
    for (std::int32_t column = 0; column < NumColumns;) {
      const std::string_view line = CutLine(lines, cursor);
      const auto tagEnd = SheetTextUtils::OffsetOfUnits(line, 2);
      if (!tagEnd) throw SheetFormatError("Line " + std::to_string(cursor + 1) + " is too short for a cell");
      const std::string_view tag = line.substr(0, *tagEnd);
      const std::string_view payload = line.substr(*tagEnd);
      if (tag == K_TOKEN_EMPTY_CELL_COUNT) {
        const std::int32_t k = count(payload, cursor);
        // "e:3" adds three empty cells, so the row still has an entry under each of those headers.
        for (std::int32_t j = 0; j < k; ++j) addCell(row, column++, std::string());
      } else if (tag == K_TOKEN_DATA_MULTILINE) {
        const std::int32_t k = count(payload, cursor);
        ++cursor;
        std::string joined;
        // For "m:2" the next two lines are joined with a line break. The cursor stops on the last
        // of them because the shared step below moves past it. Only the final character of the
        // joined text is cut, so inner lines keep their endings.
        for (std::int32_t i = 0; i < k; ++i) {
          if (cursor >= lines.size()) throw SheetFormatError("A multi-line cell runs past the end of the text");
          joined.append(lines[cursor]);
          if (i < k - 1) {
            joined += '\n';
            ++cursor;
          }
        }
        const auto cut = WithoutLastCharacter(joined);
        if (!cut) throw SheetFormatError("A multi-line cell is empty");
        addCell(row, column++, std::string(*cut));
      } else {
        // Any tag other than the two above, "d:" included, leaves its payload as the cell text.
        addCell(row, column++, std::string(payload));
      }
      ++cursor;
    }
    // Added only once all its columns are filled; a row that throws halfway never reaches Rows.
    Rows.push_back(std::move(row));
    m_parseLineIndex = static_cast<std::int32_t>(std::min<std::size_t>(cursor, INT32_MAX));
  }
}

UberDictionary<std::string, const ExcelCell*> ExcelTextDatabase::GetTwoColumnDictionary(
    std::string_view header1, std::string_view header2) const {
  UberDictionary<std::string, const ExcelCell*> dictionary("columnDictionary",
                                                           "ExcelTextDatabase::GetTwoColumnDictionary()");
  const std::string keyHeader(header1);
  const std::string valueHeader(header2);
  for (const ExcelRow& row : Rows) {
    const ExcelCell* key = row.Data.Find(keyHeader);
    const ExcelCell* value = row.Data.Find(valueHeader);
    // Find gives null for a header the row lacks, so an unknown header name leaves the dictionary
    // empty.
    if (!key || !value || key->Data.empty() || value->Data.empty()) continue;
    dictionary.Add(key->Data, value);
  }
  return dictionary;
}

}  // namespace ashvale
