#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ashvale {

// The game's current player (the game root holds one, made anew each time the player data loads):
// the rewarded videos watched for a chalice reward and for waking dragons, each counted within a
// window that begins with its first video, and the social counters the friends service keeps while
// the game runs. Times of the windows are UTC file times (100 ns ticks since 1601-01-01 UTC).
// Main thread only.
class QVPlayer {
 public:
  using FileTime = std::int64_t;
  static constexpr FileTime kTicksPerMinute = 600'000'000;
  // The last tick of the year 9999: the latest file time that is still a date.
  static constexpr FileTime kMaxFileTime = 2'650'467'743'999'999'999;

  // The device's current UTC time as a file time.
  static FileTime CurrentFileTimeUtc();

  // Counts one watched video: runs the reset check, starts the window at now when the count is 0,
  // then adds one.
  void IncrementRvChaliceCount() { IncrementRvChaliceCount(CurrentFileTimeUtc()); }
  void IncrementRvChaliceCount(FileTime now);
  void IncrementRvDragonSleepCount() { IncrementRvDragonSleepCount(CurrentFileTimeUtc()); }
  void IncrementRvDragonSleepCount(FileTime now);
  // Zeroes the count when its window is over; the start time stays as it was.
  void ResetRvChaliceCount() { ResetRvChaliceCount(CurrentFileTimeUtc()); }
  void ResetRvChaliceCount(FileTime now);
  void ResetRvDragonSleepCount() { ResetRvDragonSleepCount(CurrentFileTimeUtc()); }
  void ResetRvDragonSleepCount(FileTime now);
  // Zeroes the chalice count at once.
  void ForceResetChaliceCount() { rvChaliceWatchCount = 0; }

  // Whether the window of that many minutes that began at the time stamp is over. A time stamp
  // that is no date is reported and counts as over.
  static bool IsTimerExpired(FileTime timeStamp, int minutes) {
    return IsTimerExpired(timeStamp, minutes, CurrentFileTimeUtc());
  }
  static bool IsTimerExpired(FileTime timeStamp, int minutes, FileTime now);

  std::int32_t socialDragonClaimed = 0;
  std::int32_t invitesSent = 0;
  std::int64_t inviteResetTime = 0;  // ticks of the next invite-count reset
  std::int32_t giftsSent = 0;
  std::int64_t giftResetTime = 0;  // ticks of the next gift-count reset
  std::int64_t findFriendsResetTime = 0;
  std::vector<std::string> cachedFindFriendsIds;
  std::int32_t rvChaliceWatchCount = 0;
  FileTime rvChaliceWatchTime = 0;
  std::int32_t rvDragonSleepWatchCount = 0;
  FileTime rvDragonSleepWatchTime = 0;
};

}  // namespace ashvale
