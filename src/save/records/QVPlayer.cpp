/*
 * Counts watched videos within time windows, separately for two rewards. Each increment first lets
 * the reset check clear a count whose window is over, and a count of 0 then makes the current
 * video the start of a new window.
 */
#include "save/records/QVPlayer.h"

#include <stdexcept>

#include "app/AshvaleAppConfig.h"
#include "core/DateTimeUtils.h"
#include "core/ErrorReporting.h"

namespace ashvale {
namespace {

// File-time ticks from 1601-01-01 to 1970-01-01.
constexpr QVPlayer::FileTime kTicksTo1970 = 116'444'736'000'000'000;

}  // namespace

QVPlayer::FileTime QVPlayer::CurrentFileTimeUtc() {
  // The sum holds only while DeviceUtcNow counts 100 ns ticks from 1970.
  return kTicksTo1970 + DateTimeUtils::DeviceUtcNow().time_since_epoch().count();
}

bool QVPlayer::IsTimerExpired(FileTime timeStamp, int minutes, FileTime now) {
  if (timeStamp < 0 || timeStamp > kMaxFileTime) {
    ErrorReporting::RecordException(
        std::invalid_argument("The rewarded-video window start " + std::to_string(timeStamp) + " is no date"));
    // Counting as over lets the next increment replace the bad start time with now.
    return true;
  }
  // At most about 2.65e18 + 1.29e18 ticks: no overflow.
  return now >= timeStamp + static_cast<FileTime>(minutes) * kTicksPerMinute;
}

void QVPlayer::ResetRvChaliceCount(FileTime now) {
  if (IsTimerExpired(rvChaliceWatchTime, AshvaleAppConfig::RV_CHALICE_COOLDOWN(), now)) rvChaliceWatchCount = 0;
}

void QVPlayer::ResetRvDragonSleepCount(FileTime now) {
  if (IsTimerExpired(rvDragonSleepWatchTime, AshvaleAppConfig::RV_DRAGON_SLEEP_COOLDOWN(), now)) {
    rvDragonSleepWatchCount = 0;
  }
}

void QVPlayer::IncrementRvChaliceCount(FileTime now) {
  // Must come first: with a 60-minute window, a video at minute 60 clears the old count, restarts
  // the window and counts as 1.
  ResetRvChaliceCount(now);
  if (rvChaliceWatchCount == 0) rvChaliceWatchTime = now;
  ++rvChaliceWatchCount;
}

void QVPlayer::IncrementRvDragonSleepCount(FileTime now) {
  ResetRvDragonSleepCount(now);
  if (rvDragonSleepWatchCount == 0) rvDragonSleepWatchTime = now;
  ++rvDragonSleepWatchCount;
}

}  // namespace ashvale
