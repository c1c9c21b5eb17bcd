#include "game/ChallengeLevelData.h"

namespace ashvale {

void ChallengeLevelData::Init(float timeLimitSeconds, const std::string& rewardID, std::int32_t rewardDupeCost,
                              ChallengeLevelDifficultyID difficulty, float v1TimeLimit) {
  m_timeLimit = timeLimitSeconds;
  RewardDupeCostGems = rewardDupeCost;
  Difficulty = difficulty;
  m_v1TimeLimit = v1TimeLimit;
  Reward.reset();
  if (!rewardID.empty()) {
    if (const auto* definition = MatchObjectDefinition::Definitions.Find(rewardID)) Reward = *definition;
  }
}

}  // namespace ashvale
