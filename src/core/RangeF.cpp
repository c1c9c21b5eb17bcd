/*
 * Measures, draws from, prints and parses a pair of float bounds. Parsing splits the cell text on
 * the shared list separators and reads each part as a float, so a failed part gives no range
 * instead of a partly filled one.
 */
#include "core/RangeF.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/ErrorReporting.h"
#include "core/ExcelCellData.h"
#include "core/Globals.h"
#include "core/SheetTextUtils.h"
#include "core/TextFormat.h"

namespace ashvale {

SaveData_RangeF::SaveData_RangeF(const RangeF& range) : SaveData_RangeF(range.GetSaveDataObject()) {}

float RangeF::Span() const {
  // The absolute value keeps the length positive for reversed bounds: {5, 2} spans 3.
  return std::fabs(Max - Min);
}

float RangeF::Random() const {
  return Globals::Random(Min, Max);
}

std::string RangeF::ToString() const {
  return "RangeF: (" + TextFormat::ToText(Min) + ", " + TextFormat::ToText(Max) + ")";
}

std::optional<RangeF> RangeF::FromString(std::string_view cellData, std::string_view header) {
  if (cellData.empty()) return std::nullopt;
  const std::vector<std::string_view> parts = SheetTextUtils::Split(cellData, ExcelCellData::k_splitListChars);
  if (parts.size() > 2) return std::nullopt;
  const auto min = SheetTextUtils::ParseFloat(parts[0]);
  // A single number serves as both bounds, so "4" becomes {4, 4}; a failed first part then fails
  // both.
  const auto max = parts.size() == 2 ? SheetTextUtils::ParseFloat(parts[1]) : min;
  if (!min || !max) {
    const std::string message = "Error in ExcelCell::RangeF(). Trying to convert:\n\n   " + std::string(cellData) +
                                "\n\n...to a RangeF under row " + std::string(header) + ".";
    ErrorReporting::RecordException(std::invalid_argument("Input is not a float range: " + std::string(cellData)),
                                    message);
    return std::nullopt;
  }
  return RangeF(*min, *max);
}

}  // namespace ashvale
