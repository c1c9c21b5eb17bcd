#include "features/arcadia/ArcadiaGrindingEventRewardsData.h"

#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace ashvale {
namespace {

struct Reader {
  std::string* error;
  bool failed = false;

  void Fail(std::string why) {
    if (!failed && error) *error = std::move(why);
    failed = true;
  }
  const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
  }
  void Int(const nlohmann::json& object, const char* key, std::int32_t& out) {
    const nlohmann::json* value = Member(object, key);
    if (!value) return;
    if (!value->is_number_integer()) return Fail(std::string("\"") + key + "\" is not a whole number");
    const auto read = value->get<std::int64_t>();
    if (read < std::numeric_limits<std::int32_t>::min() || read > std::numeric_limits<std::int32_t>::max())
      return Fail(std::string("\"") + key + "\" is out of range");
    out = static_cast<std::int32_t>(read);
  }
  void Text(const nlohmann::json& object, const char* key, std::string& out) {
    const nlohmann::json* value = Member(object, key);
    if (!value) return;
    if (!value->is_string()) return Fail(std::string("\"") + key + "\" is not a text");
    out = value->get<std::string>();
  }
};

}  // namespace

std::optional<GrindingEventRewardData> ArcadiaGrindingEventRewardData::GetReward(std::int32_t beaconLevel) const {
  if (!FreeRewardsPerLevel) return std::nullopt;
  return PickRewardForBeaconLevel(*FreeRewardsPerLevel, beaconLevel, fallbackRewardIndex);
}

const std::vector<GrindingEventRewardData>* ArcadiaGrindingEventRewardsExperimentData::GetRewardsByIndex(
    std::int32_t rewardIndex) const {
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
          rewards.push_back(std::move(reward));
        }
        entry.FreeRewardsPerLevel = std::move(rewards);
      }
    }
    data._rewardData.emplace_back(std::move(entry));
  }
  if (read.failed) return std::nullopt;
  return data;
}

}  // namespace ashvale
