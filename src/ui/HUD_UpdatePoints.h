#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/TextLabel.h"

namespace ashvale {

// The HUD's counting numbers: a shown amount that catches up with its target over frames.
class HUD_UpdatePoints {
 public:
  // Steps per catch-up: a rise moves a 25th of the difference per frame, a fall (when asked) a half.
  static constexpr std::int64_t k_increaseSteps = 25;
  static constexpr std::int64_t k_decreaseSteps = 2;

  // False when the shown amount is the target. Otherwise moves it by |difference| / steps (at least
  // 1) toward the target, writes it to the label with digit grouping and answers true.
  static bool UpdateUINumberIncrementally(platform::TextLabel* numberLabel, std::int64_t& currentAmount,
                                          std::int64_t targetAmount, bool decreaseStepsForNegativeDeltas);
  // The number with thousands separated by commas ("1,234,567").
  static std::string FormatGrouped(std::int64_t value);
};

}  // namespace ashvale
