#pragma once

#include <cstdint>

namespace ashvale {

// The player's progress on one level, saved under the level id followed by "_stats". A new record
// holds zero in every value. The sync object exports the eight values under the keys 0 to 7 in
// declaration order.
struct SaveData_LevelStats {
  std::int32_t m_timesWon = 0;
  std::int32_t m_timesLost = 0;
  std::int32_t m_maxStarsAchieved = 0;
  std::int32_t m_highScore = 0;
  float m_bestTime = 0.0f;
  std::int32_t m_timesWonSinceLastReward = 0;
  std::int32_t m_numProgressRewardsCollected = 0;
  std::int32_t m_timesExitedWithoutEnd = 0;

  bool operator==(const SaveData_LevelStats&) const = default;
};

}  // namespace ashvale
