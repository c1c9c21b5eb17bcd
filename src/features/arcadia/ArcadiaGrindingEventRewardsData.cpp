/*
 * Turns the experiment's JSON record into reward entries and answers lookups on them by reward
 * index or by tier. FromJson builds the entries in record order; the lookups scan them in that
 * order and let the first match pick from its own list. Reading goes on after a wrong field, and
 * the failure flag gathered on the way decides at the end whether the caller gets a record at all.
 */
#include "features/arcadia/ArcadiaGrindingEventRewardsData.h"

#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "features/arcadia/ArcadiaJsonReader.h"

namespace ashvale {
namespace {

using Reader = ArcadiaJsonReader;

}  // namespace

std::optional<GrindingEventRewardData> ArcadiaGrindingEventRewardData::GetReward(std::int32_t beaconLevel) const {
  // With three rewards and a fallback of 1, level -1 gives position 1, level 7 gives position 2
  // and level -4 gives position 0.
  if (!FreeRewardsPerLevel) return std::nullopt;
  return PickRewardForBeaconLevel(*FreeRewardsPerLevel, beaconLevel, fallbackRewardIndex);
}

const std::vector<GrindingEventRewardData>* ArcadiaGrindingEventRewardsExperimentData::GetRewardsByIndex(
    std::int32_t rewardIndex) const {
  // The returned pointer reaches into this record's own storage, so it holds only while the record
  // lives and _rewardData is unchanged. A match without a list ends the search too; a later entry
  // with the same index is not tried.
  for (const auto& entry : _rewardData)
    if (entry && entry->RewardIndex == rewardIndex) return entry->FreeRewardsPerLevel ? &*entry->FreeRewardsPerLevel : nullptr;
  return nullptr;
}

std::optional<GrindingEventRewardData> ArcadiaGrindingEventRewardsExperimentData::GetRewardByIndex(
    std::int32_t rewardIndex, std::int32_t beaconLevel) const {
  for (const auto& entry : _rewardData)
    if (entry && entry->RewardIndex == rewardIndex) return entry->GetReward(beaconLevel);
  return std::nullopt;
}

std::optional<GrindingEventRewardData> ArcadiaGrindingEventRewardsExperimentData::GetRewardByTier(
    std::int32_t tier, std::int32_t beaconLevel) const {
  for (const auto& entry : _rewardData)
    if (entry && entry->Tier == tier) return entry->GetReward(beaconLevel);
  return std::nullopt;
}

std::optional<ArcadiaGrindingEventRewardsExperimentData> ArcadiaGrindingEventRewardsExperimentData::FromJson(
    const nlohmann::json& json, std::string* error) {
  Reader read{error};
  if (!json.is_object()) {
    read.Fail("the grinding event rewards are not an object");
    return std::nullopt;
  }
  ArcadiaGrindingEventRewardsExperimentData data;
  const nlohmann::json* entries = read.Member(json, "grinding_event_rewards");
  // A missing or null key counts as read: the record is empty and no error is set.
  if (!entries) return data;
  if (!entries->is_array()) {
    read.Fail("\"grinding_event_rewards\" is not an array");
    return std::nullopt;
  }
  for (const nlohmann::json& item : *entries) {
    if (!item.is_object()) {
      data._rewardData.emplace_back();
      continue;
    }
    ArcadiaGrindingEventRewardData entry;
    read.Int(item, "tier", entry.Tier);
    read.Int(item, "reward_index", entry.RewardIndex);
    read.Int(item, "fallback_reward_index", entry.fallbackRewardIndex);
    if (const nlohmann::json* levels = read.Member(item, "reward_per_level")) {
      if (!levels->is_array()) {
        read.Fail("\"reward_per_level\" is not an array");
      } else {
        std::vector<GrindingEventRewardData> rewards;
        for (const nlohmann::json& level : *levels) {
          GrindingEventRewardData reward;
          if (level.is_object()) {
            read.Text(level, "reward_object_id", reward.RewardObjectId);
            read.Int(level, "amount", reward.Amount);
          }
          // A level that is not an object still takes its place, with an empty id and amount 0.
          // Dropping it would shift the higher beacon levels down by one.
          rewards.push_back(std::move(reward));
        }
        entry.FreeRewardsPerLevel = std::move(rewards);
      }
    }
    data._rewardData.emplace_back(std::move(entry));
  }
  // The flag is set even when the caller passed no error string, so the result does not depend on
  // it.
  if (read.failed) return std::nullopt;
  return data;
}

}  // namespace ashvale
