#include "ui/HUD_UpdatePoints.h"

#include <cstdlib>

namespace ashvale {

bool HUD_UpdatePoints::UpdateUINumberIncrementally(platform::TextLabel* numberLabel, std::int64_t& currentAmount,
                                                   std::int64_t targetAmount, bool decreaseStepsForNegativeDeltas) {
  if (currentAmount == targetAmount) return false;
  const bool rising = targetAmount > currentAmount;
  // The difference is taken as unsigned so that the two ends of the 64-bit range cannot overflow it.
  const std::uint64_t difference = rising ? static_cast<std::uint64_t>(targetAmount) - static_cast<std::uint64_t>(currentAmount)
                                          : static_cast<std::uint64_t>(currentAmount) - static_cast<std::uint64_t>(targetAmount);
  const std::uint64_t steps = (!rising && decreaseStepsForNegativeDeltas) ? k_decreaseSteps : k_increaseSteps;
  std::uint64_t step = difference / steps;
  if (step < 1) step = 1;
  currentAmount = rising ? static_cast<std::int64_t>(static_cast<std::uint64_t>(currentAmount) + step)
                         : static_cast<std::int64_t>(static_cast<std::uint64_t>(currentAmount) - step);
  if (numberLabel) numberLabel->SetText(FormatGrouped(currentAmount));
  return true;
}

std::string HUD_UpdatePoints::FormatGrouped(std::int64_t value) {
  const bool negative = value < 0;
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return negative ? "-" + out : out;
}

}  // namespace ashvale
