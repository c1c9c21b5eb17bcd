/*
 * Interpolates, draws from, prints and parses a pair of integer bounds. The interpolation goes
 * through a float offset and wrapping integer arithmetic, so extreme bounds don't run into
 * undefined signed overflow.
 */
#include "core/RangeI.h"

#include <stdexcept>
#include <vector>

#include "core/ErrorReporting.h"
#include "core/ExcelCellData.h"
#include "core/Globals.h"
#include "core/NumericCast.h"
#include "core/SheetTextUtils.h"

namespace ashvale {

std::int32_t RangeI::GetValueAtPercentOfRange(float percent) const {
  // With {2, 5} and 0.5 the offset 1.5 is cut to 1 and the result is 3; with {5, 2} it is -1.5,
  // cut to -1, which gives 4.
  const float offset = static_cast<float>(numeric::WrappingSub(Max, Min)) * percent;
  return numeric::WrappingAdd(Min, numeric::TruncateToInt32(offset));
}

std::int32_t RangeI::Random() const {
  return Globals::RandomInt(Min, Max);
}

std::string RangeI::ToString() const {
  return "RangeI: [" + std::to_string(Min) + ", " + std::to_string(Max) + "]";
}

std::string RangeI::ToReadableString() const {
  if (Min == Max) return std::to_string(Min);
  return std::to_string(Min) + "-" + std::to_string(Max);
}

std::optional<RangeI> RangeI::FromString(std::string_view cellData, std::string_view header) {
  if (cellData.empty()) return std::nullopt;
  const std::vector<std::string_view> parts = SheetTextUtils::Split(cellData, ExcelCellData::k_splitListChars);
  if (parts.size() > 2) return std::nullopt;
  const auto min = SheetTextUtils::ParseInt32(parts[0]);
  // One number fills both bounds, so "4" gives {4, 4}, which ToReadableString prints as "4" again.
  const auto max = parts.size() == 2 ? SheetTextUtils::ParseInt32(parts[1]) : min;
  if (!min || !max) {
    const std::string message = "Error in ExcelCell::RangeI(). Trying to convert:\n\n   " + std::string(cellData) +
                                "\n\n...to a RangeI under row " + std::string(header) + ".";
    ErrorReporting::RecordException(std::invalid_argument("Input is not an integer range: " + std::string(cellData)),
                                    message);
    return std::nullopt;
  }
  return RangeI(*min, *max);
}

}  // namespace ashvale
