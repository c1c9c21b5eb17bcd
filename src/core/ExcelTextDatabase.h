#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/RangeF.h"
#include "core/RangeI.h"
#include "core/UberDictionary.h"

namespace ashvale {

// One cell of the older sheet reader: its text and the header of its column. Its conversions parse
// strictly and report a text that does not convert.
class ExcelCell {
 public:
  static constexpr std::string_view kUnknownHeader = "(unknown)";

  std::string ColumnHeader{kUnknownHeader};
  std::string Data;

  ExcelCell() = default;
  explicit ExcelCell(std::string data, std::string columnHeader = std::string(kUnknownHeader))
      : ColumnHeader(std::move(columnHeader)), Data(std::move(data)) {}

  const std::string& String() const { return Data; }
  // The text without any blank.
  std::string StringNoSpaces() const;
  // A decimal integer (optional sign and surrounding white space); anything else is reported and 0.
  std::int32_t Int32() const;
  // A decimal float; anything else is reported and 0.
  float Float() const;
  // As the sheet cells: "x", "X", and (case-insensitive) "true", "t", "1" are true.
  bool Bool() const;
  // "min,max" (or one value for both) by the Int32 / Float rules; anything else is reported and none.
  std::optional<ashvale::RangeI> RangeI() const;
  std::optional<ashvale::RangeF> RangeF() const;
  // The parts between commas, each trimmed; none for the empty text.
  std::optional<std::vector<std::string>> StringArray() const;

 private:
  void ReportConversionFailure(std::string_view function, std::string_view target) const;
};

// One row of the older sheet reader: header name -> cell, and the file it came from.
class ExcelRow {
 public:
  UberDictionary<std::string, ExcelCell> Data;
  std::string m_resourceName;

  // "(<filled> of <cells> filled)" then "[<HEADER>: <text>]" for each cell.
  std::string ToString() const;
};

// The older reader of the sheet text form, reading several resources into rows keyed by header
// name. Its rules differ from ExcelTextDataObject: header and cell lines are taken to end with a
// carriage return, which is cut off; tags are the first two characters, untrimmed; later files
// reuse the first file's headers. Nothing in the game creates one.
class ExcelTextDatabase {
 public:
  static constexpr std::string_view K_TOKEN_NUM_COLUMNS = "Num Columns: ";
  static constexpr std::string_view K_TOKEN_DATA = "d:";
  static constexpr std::string_view K_TOKEN_DATA_MULTILINE = "m:";
  static constexpr std::string_view K_TOKEN_EMPTY_CELL_COUNT = "e:";
  static constexpr std::string_view K_TOKEN_ROW_NUMBER = "ROW:";

  std::vector<ExcelRow> Rows;
  std::vector<std::string> Headers;
  std::int32_t NumColumns = -1;

  // Reads the resources in order, each fetched from an asset bundle or else the built-in resources.
  // A missing resource is reported ("DataFileException") and passed over; a file that does not
  // parse is reported and adds no row.
  explicit ExcelTextDatabase(std::span<const std::string> resourcePaths);

  // Cell text of header1 -> cell of header2, in row order; rows with either empty are passed over.
  // The cells point into this database and stay valid while its rows are unchanged.
  UberDictionary<std::string, const ExcelCell*> GetTwoColumnDictionary(std::string_view header1,
                                                                       std::string_view header2) const;

 private:
  void LoadFile(std::string_view resourcePath, std::string_view text);
  void ParseFile(std::string_view resourcePath, std::string_view text);
  std::string_view CutLine(const std::vector<std::string_view>& lines, std::size_t index);

  std::int32_t m_parseLineIndex = 0;
  std::string m_debug_mostRecentLine;
  std::string m_debug_mostRecentResourceFile;
};

}  // namespace ashvale
