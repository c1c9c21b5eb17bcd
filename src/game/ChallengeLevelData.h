#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "board/data/MatchObjectDefinition.h"

namespace ashvale {

enum class ChallengeLevelDifficultyID : std::int32_t {
  Level1 = 0,
  Level2 = 1,
  Level3 = 2,
};

// The time-limit rules of challenge levels.
enum class ChallengeLevelV2VariantID : std::int32_t {
  Variant1_Easier = 0,
  Variant2_Normal = 1,
  Variant3_Harder = 2,
  Variant4_EasierFirstPartOnly = 3,
  Variant5_V1TimesPlus2Levels = 4,
};

// One timed challenge of a challenge level: its time limit, reward and the gem cost of a duplicate
// of the reward.
class ChallengeLevelData {
 public:
  // The time-limit variant of every challenge, from the application config.
  static ChallengeLevelV2VariantID Variant();
  // Sets the variant (a config change, tests); the config's value again with none.
  static void SetVariant(std::optional<ChallengeLevelV2VariantID> variant);

  std::shared_ptr<MatchObjectDefinition> Reward;
  std::int32_t RewardDupeCostGems = 0;
  ChallengeLevelDifficultyID Difficulty = ChallengeLevelDifficultyID::Level1;
  float m_timeLimit = 0.0f;
  float m_v1TimeLimit = 0.0f;

  ChallengeLevelData() = default;

  // Stores the values; the reward is the object definition of that name, none when there is none.
  void Init(float timeLimitSeconds, const std::string& rewardID, std::int32_t rewardDupeCost,
            ChallengeLevelDifficultyID difficulty, float v1TimeLimit);

  // The time limit in seconds after the variant rule.
  float TimeLimit() const;
};

}  // namespace ashvale
