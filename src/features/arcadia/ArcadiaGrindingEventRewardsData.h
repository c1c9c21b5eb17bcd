#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ashvale {

// One object reward of a grinding event tier in the realm: the object and how many.
struct GrindingEventRewardData {
  std::string RewardObjectId;  // "reward_object_id"
  std::int32_t Amount = 0;     // "amount"
};

// The realm's reward of one grinding event tier, per beacon level.
struct ArcadiaGrindingEventRewardData {
  std::int32_t Tier = 0;                 // "tier"
  std::int32_t RewardIndex = 0;          // "reward_index": the event tier's index
  std::int32_t fallbackRewardIndex = 0;  // "fallback_reward_index": used for beacon level -1
  // "reward_per_level": position = beacon level; none when the key is missing.
  std::optional<std::vector<GrindingEventRewardData>> FreeRewardsPerLevel;

  // The reward at the beacon level: -1 takes the fallback position, other levels are clamped to the
  // list; none without a list or with an empty one.
  std::optional<GrindingEventRewardData> GetReward(std::int32_t beaconLevel) const;
};

// The experiment's replacements of grinding event tier rewards for players of the realm.
struct ArcadiaGrindingEventRewardsExperimentData {
  // "grinding_event_rewards"; an element that is not an object stands as none and is skipped.
  std::vector<std::optional<ArcadiaGrindingEventRewardData>> _rewardData;

  // The first entry of the index (or tier) decides; none when no entry matches.
  const std::vector<GrindingEventRewardData>* GetRewardsByIndex(std::int32_t rewardIndex) const;
  std::optional<GrindingEventRewardData> GetRewardByIndex(std::int32_t rewardIndex, std::int32_t beaconLevel) const;
  std::optional<GrindingEventRewardData> GetRewardByTier(std::int32_t tier, std::int32_t beaconLevel) const;

  // Reads the record; none (with the reason in error) when it is not of that shape.
  static std::optional<ArcadiaGrindingEventRewardsExperimentData> FromJson(const nlohmann::json& json,
                                                                           std::string* error = nullptr);
};

// The pick both override records share: -1 takes the fallback position, other levels are clamped to
// the list; none for an empty list.
template <class Reward>
std::optional<Reward> PickRewardForBeaconLevel(const std::vector<Reward>& rewards, std::int32_t beaconLevel,
                                               std::int32_t fallbackRewardIndex) {
  if (rewards.empty()) return std::nullopt;
  const std::int32_t level = beaconLevel == -1 ? fallbackRewardIndex : beaconLevel;
  const auto last = static_cast<std::int32_t>(rewards.size()) - 1;
  const std::int32_t at = level < 0 ? 0 : (level > last ? last : level);
  return rewards[static_cast<std::size_t>(at)];
}

}  // namespace ashvale
