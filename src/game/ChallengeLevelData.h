#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "board/data/MatchObjectDefinition.h"

namespace ashvale {

enum class ChallengeLevelDifficultyID : std::int32_t {
  Level1 = 0,
  Level2 = 1,
  Level3 = 2,
};

// One timed challenge of a challenge level: its time limit, reward and the gem cost of a duplicate
// of the reward.
class ChallengeLevelData {
 public:
  std::shared_ptr<MatchObjectDefinition> Reward;
  std::int32_t RewardDupeCostGems = 0;
  ChallengeLevelDifficultyID Difficulty = ChallengeLevelDifficultyID::Level1;
  float m_timeLimit = 0.0f;
  float m_v1TimeLimit = 0.0f;

  ChallengeLevelData() = default;

  // Stores the values; the reward is the object definition of that name, none when there is none.
  void Init(float timeLimitSeconds, const std::string& rewardID, std::int32_t rewardDupeCost,
            ChallengeLevelDifficultyID difficulty, float v1TimeLimit);

  // The time limit in seconds.
  float TimeLimit() const { return m_timeLimit; }
};

}  // namespace ashvale
