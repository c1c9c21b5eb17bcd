#include "features/daily/DailyPass.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace ashvale {

bool DailyPass::CollectedToday(UtcDateTime now) const {
  using std::chrono::floor;
  return floor<std::chrono::days>(LastCollectedTime) == floor<std::chrono::days>(now);
}

std::int32_t DailyPass::DaysMissed() const {
  // In 64 bits: three counts of a read pass can differ by more than a 32-bit integer holds.
  const std::int64_t missed = std::int64_t{TotalDaysStartedWith} - DaysCollected - DaysLeftToCollect;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(missed, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void DailyPass::UpdateMissedDays(UtcDateTime now) {
  const auto days = std::chrono::floor<std::chrono::days>(now - LastUpdatedTime).count();
  if (days < 2) return;
  // A pass last updated centuries ago (a damaged time) loses every day it has, without wrapping.
  const std::int64_t left = std::int64_t{DaysLeftToCollect} - (std::int64_t{days} - 1);
  DaysLeftToCollect = static_cast<std::int32_t>(std::max<std::int64_t>(left, std::numeric_limits<std::int32_t>::min()));
  LastUpdatedTime = now;
}

}  // namespace ashvale
