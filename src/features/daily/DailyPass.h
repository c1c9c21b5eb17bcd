#pragma once

#include <cstdint>

#include "core/DateTimeUtils.h"

namespace ashvale {

// A bought daily gem pass: a fixed number of gems that may be collected once per UTC day for a
// number of days; days the player does not come back on are lost. The running one is held by the
// daily pass manager (DailyPassManager).
class DailyPass {
 public:
  std::int32_t GemsPerDay = 0;
  std::int32_t TotalDaysStartedWith = 0;
  std::int32_t DaysCollected = 0;
  std::int32_t DaysLeftToCollect = 0;
  UtcDateTime CreationTime{};
  // The epoch until the first collection.
  UtcDateTime LastCollectedTime{};
  UtcDateTime LastUpdatedTime{};

  // Total - collected - left, held in the 32-bit range.
  std::int32_t DaysMissed() const;
  // The last collection fell on the UTC date of `now`. It reads the collection time alone, so a
  // grant that starts the counts again never pays the same day twice.
  bool CollectedToday(UtcDateTime now) const;
  // Each whole day of absence up to `now` past the first costs one day of the pass.
  void UpdateMissedDays(UtcDateTime now);
};

}  // namespace ashvale
