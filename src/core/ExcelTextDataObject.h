#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/ExcelRowData.h"
#include "core/UberDictionary.h"
#include "platform/engine/Resources.h"

namespace ashvale {

// A malformed sheet text: raised inside the import, which reports it and answers false.
class SheetFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A static data sheet: the column names and the rows of text cells, built from the line-based text
// that the spreadsheets are exported to. Features address cells by column position; the header names
// serve the import alone.
//
// Text form: line 0 is "Num Columns: N"; lines 1..N the column names; then each row is a "ROW:" line
// followed by one cell line per column: "d:text", "e:k" (k empty cells standing for k columns) or
// "m:k" followed by k raw lines joined with line feeds. Lines are split at line feeds only, so a
// carriage return stays at the end of its line (and inside multi-line cells).
class ExcelTextDataObject {
 public:
  static constexpr std::string_view K_TOKEN_NUM_COLUMNS = "Num Columns: ";
  static constexpr std::string_view K_TOKEN_DATA = "d:";
  static constexpr std::string_view K_TOKEN_DATA_MULTILINE = "m:";
  static constexpr std::string_view K_TOKEN_EMPTY_CELL_COUNT = "e:";
  static constexpr std::string_view K_TOKEN_ROW_NUMBER = "ROW:";

  using TwoColumnDictionary = UberDictionary<std::string, const ExcelCellData*>;

  std::vector<ExcelRowData> Rows;
  std::vector<std::string> Headers;
  std::int32_t NumColumns = 0;
  // The asset name the sheet was imported under (for messages).
  std::string Name;

  // Name -> value cell over two columns, in row order. Rows with both texts empty are passed over;
  // a half-empty row is logged and passed over; a duplicate name follows the keyed dictionary's rule.
  // Both columns must exist in every row (MissingCellError otherwise). The cells point into this
  // sheet and stay valid while its rows are unchanged.
  TwoColumnDictionary GetTwoColumnDictionary(std::int32_t column1, std::int32_t column2) const;

  // The authoring-time import of one or more texts of the sheet `textAssetName` (the rows of each in
  // turn). Refused while the game runs (an engine exists); failures are logged and answer false.
  [[nodiscard]] bool ImportData(std::string_view textAssetName, std::span<const platform::TextAsset* const> textAssets);
  [[nodiscard]] bool ImportData(std::string_view textAssetName, std::span<const platform::TextAsset> textAssets);

  // The same import for the asset lookup, which builds sheets from their texts when first fetched.
  [[nodiscard]] bool LoadFromTextAssets(std::string_view textAssetName,
                                        std::span<const platform::TextAsset* const> textAssets);

  std::int32_t ParseLineIndex() const { return m_parseLineIndex; }
  // The last cell line read, kept in a development build for the import's error message.
  const std::string& DebugMostRecentLine() const { return m_debug_mostRecentLine; }

 private:
  struct FileHeaders {
    std::int32_t count = 0;
    bool matches = true;  // false when a later file's headers differ from the sheet's
  };

  bool RunGuarded(std::string_view textAssetName, std::span<const platform::TextAsset* const> textAssets);
  bool LoadAndParseData(std::string_view textAssetName, std::span<const platform::TextAsset* const> textAssets);
  FileHeaders LoadAndParseData_ForSingleFile(std::string_view textAssetName, const platform::TextAsset* textAsset);
  FileHeaders ParseHeaders(std::string_view textAssetName, const std::vector<std::string_view>& lines);
  void ParseDataRow(std::string_view textAssetName, const platform::TextAsset& textAsset,
                    const std::vector<std::string_view>& lines);
  std::string ReadMultilineData(const platform::TextAsset& textAsset, const std::vector<std::string_view>& lines,
                                std::int32_t lineCount);
  std::string_view LineAt(const platform::TextAsset& textAsset, const std::vector<std::string_view>& lines,
                          std::int64_t index) const;

  std::int32_t m_parseLineIndex = 0;
  std::string m_debug_mostRecentLine;
  std::string_view m_mostRecentLineView;  // during a parse; copied to m_debug_mostRecentLine at its end
};

}  // namespace ashvale
