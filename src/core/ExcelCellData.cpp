/*
 * Converts the text of one sheet cell to numbers, bools, lists and ranges. The member reads turn
 * empty or unusable text into a zero value or nullopt; the static reads test for a null cell first
 * and then hand over to the member read, so both agree for a cell that exists. A null cell gives
 * nullopt where the return type can hold it and throws where it cannot.
 */
#include "core/ExcelCellData.h"

namespace ashvale {
namespace {

[[noreturn]] void ThrowMissing(const char* what) {
  throw MissingCellError(std::string("No cell to read as ") + what + " (the column or name is not in the sheet)");
}

}  // namespace

std::int32_t ExcelCellData::Int32() const {
  if (Data.empty()) return 0;
  return SheetTextUtils::ParseInt32(Data).value_or(0);
}

float ExcelCellData::Float() const {
  if (Data.empty()) return 0.0f;
  return SheetTextUtils::ParseFloat(Data).value_or(0.0f);
}

bool ExcelCellData::Bool() const {
  if (Data.empty()) return false;
  if (Data == "x" || Data == "X") return true;
  // Only ASCII letters can lower-case to the accepted words.
  std::string lower = Data;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower == "true" || lower == "t" || lower == "1";
}

// The text "a, b,,c" gives "a", "b", "" and "c". The parts are views into Data, so they are copied
// into strings that outlive the cell.
std::optional<std::vector<std::string>> ExcelCellData::StringArray() const {
  if (Data.empty()) return std::nullopt;
  std::vector<std::string> result;
  for (const std::string_view part : SheetTextUtils::Split(Data, k_splitListChars)) {
    result.emplace_back(SheetTextUtils::Trim(part));
  }
  return result;
}

std::optional<ashvale::RangeI> ExcelCellData::RangeI() const {
  if (Data.empty()) return std::nullopt;
  const auto parts = SheetTextUtils::Split(Data, k_splitListChars);
  const std::int32_t min = SheetTextUtils::ParseInt32(parts[0]).value_or(0);
  // "5" gives the bounds 5 and 5, "3,8" gives 3 and 8, and "3," gives 3 and 0, because an empty
  // second part still counts as a part.
  const std::int32_t max = parts.size() >= 2 ? SheetTextUtils::ParseInt32(parts[1]).value_or(0) : min;
  return ashvale::RangeI(min, max);
}

std::optional<ashvale::RangeF> ExcelCellData::RangeF() const {
  if (Data.empty()) return std::nullopt;
  const auto parts = SheetTextUtils::Split(Data, k_splitListChars);
  const float min = SheetTextUtils::ParseFloat(parts[0]).value_or(0.0f);
  const float max = parts.size() >= 2 ? SheetTextUtils::ParseFloat(parts[1]).value_or(0.0f) : min;
  return ashvale::RangeF(min, max);
}

// An existing cell with empty text gives an empty string, not nullopt as in the list and range
// reads.
std::optional<std::string> ExcelCellData::ToText(const ExcelCellData* cell) {
  if (cell == nullptr) return std::nullopt;
  return cell->Data;
}

std::int32_t ExcelCellData::ToInt32(const ExcelCellData* cell) {
  if (cell == nullptr) ThrowMissing("an integer");
  return cell->Int32();
}

float ExcelCellData::ToFloat(const ExcelCellData* cell) {
  if (cell == nullptr) ThrowMissing("a float");
  return cell->Float();
}

bool ExcelCellData::ToBool(const ExcelCellData* cell) {
  if (cell == nullptr) ThrowMissing("a bool");
  return cell->Bool();
}

std::optional<std::vector<std::string>> ExcelCellData::ToStringArray(const ExcelCellData* cell) {
  if (cell == nullptr) return std::nullopt;
  return cell->StringArray();
}

std::optional<ashvale::RangeI> ExcelCellData::ToRangeI(const ExcelCellData* cell) {
  if (cell == nullptr) return std::nullopt;
  return cell->RangeI();
}

std::optional<ashvale::RangeF> ExcelCellData::ToRangeF(const ExcelCellData* cell) {
  if (cell == nullptr) return std::nullopt;
  return cell->RangeF();
}

}  // namespace ashvale
