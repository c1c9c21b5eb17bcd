#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "features/royal_pass/RoyalPassData.h"

namespace ashvale {

// The realm's reward of one season quest, per season beacon level and track.
struct ArcadiaSeasonQuestRewardData {
  std::int32_t QuestId = 0;              // "quest_id"
  std::int32_t fallbackRewardIndex = 0;  // "fallback_reward_index": used for beacon level -1
  std::optional<std::vector<SeasonQuestRewardData>> FreeRewardsPerLevel;       // "free_reward_per_level"
  std::optional<std::vector<SeasonQuestRewardData>> RoyalPassRewardsPerLevel;  // "royal_reward_per_level"

  // The track's reward at the level: -1 takes the fallback position, other levels are clamped;
  // none when the track has no list or an empty one.
  std::optional<SeasonQuestRewardData> GetReward(std::int32_t seasonBeaconLevel, bool isRoyal) const;
  std::optional<SeasonQuestRewardData> GetRewardByBeaconLevel(
      std::int32_t seasonBeaconLevel, const std::optional<std::vector<SeasonQuestRewardData>>& rewards) const;
};

// The experiment's replacements of season quest rewards for players of the realm.
struct ArcadiaSeasonRewardsExperimentData {
  // "season_quests"; an element that is not an object stands as none and is skipped.
  std::vector<std::optional<ArcadiaSeasonQuestRewardData>> questsData;

  // The first entry of the quest decides; none when no entry matches.
  std::optional<SeasonQuestRewardData> GetReward(std::int32_t questId, std::int32_t seasonBeaconLevel, bool isRoyal) const;

  // Reads the record; none (with the reason in error) when it is not of that shape.
  static std::optional<ArcadiaSeasonRewardsExperimentData> FromJson(const nlohmann::json& json,
                                                                    std::string* error = nullptr);
};

}  // namespace ashvale
