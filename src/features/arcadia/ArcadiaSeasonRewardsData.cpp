/*
 * Turns the experiment's JSON into per-quest reward lists and answers which reward a quest gives
 * at a beacon level on the free or royal track. FromJson reads the whole document through one
 * Reader, which gathers failures, and decides at the end whether the result may be used. Lookups
 * then go from the quest's entry to the track's list to a position in that list, and a gap at one
 * of these steps gives no reward.
 */
#include "features/arcadia/ArcadiaSeasonRewardsData.h"

#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "features/arcadia/ArcadiaGrindingEventRewardsData.h"
#include "features/arcadia/ArcadiaJsonReader.h"

namespace ashvale {
namespace {

struct Reader : ArcadiaJsonReader {
  // A missing list and an empty one stay distinct here, none against an empty vector, though a
  // lookup finds no reward in either.
  std::optional<std::vector<SeasonQuestRewardData>> Rewards(const nlohmann::json& object, const char* key) {
    const nlohmann::json* list = Member(object, key);
    if (!list) return std::nullopt;
    if (!list->is_array()) {
      Fail(std::string("\"") + key + "\" is not an array");
      return std::nullopt;
    }
    std::vector<SeasonQuestRewardData> rewards;
    for (const nlohmann::json& item : *list) {
      SeasonQuestRewardData reward;
      // An element that is not an object still adds a default reward, because the position in the
      // list matters: dropping element 1 of three would move element 2 down to level 1.
      if (item.is_object()) {
        Text(item, "id", reward.Id);
        Text(item, "description", reward.Description);
        std::int32_t type = 0;
        Int(item, "type", type);
        // Checked on the plain integer, before the cast makes an enum value of it.
        if (type < 0 || type > static_cast<std::int32_t>(SeasonQuestRewardType::Arcadia))
          Fail("a reward \"type\" is not a season reward type");
        reward.Type = static_cast<SeasonQuestRewardType>(type);
        Int(item, "amount", reward.Amount);
      }
      rewards.push_back(std::move(reward));
    }
    return rewards;
  }
};

}  // namespace

std::optional<SeasonQuestRewardData> ArcadiaSeasonQuestRewardData::GetReward(std::int32_t seasonBeaconLevel,
                                                                            bool isRoyal) const {
  // A track without a list gives none; the royal track does not fall back to the free one.
  return GetRewardByBeaconLevel(seasonBeaconLevel, isRoyal ? RoyalPassRewardsPerLevel : FreeRewardsPerLevel);
}

std::optional<SeasonQuestRewardData> ArcadiaSeasonQuestRewardData::GetRewardByBeaconLevel(
    std::int32_t seasonBeaconLevel, const std::optional<std::vector<SeasonQuestRewardData>>& rewards) const {
  if (!rewards) return std::nullopt;
  return PickRewardForBeaconLevel(*rewards, seasonBeaconLevel, fallbackRewardIndex);
}

std::optional<SeasonQuestRewardData> ArcadiaSeasonRewardsExperimentData::GetReward(std::int32_t questId,
                                                                                  std::int32_t seasonBeaconLevel,
                                                                                  bool isRoyal) const {
  // The search ends at the first matching quest id, even if that entry has no reward. With two
  // entries for quest 7, the second is not consulted.
  for (const auto& entry : questsData)
    if (entry && entry->QuestId == questId) return entry->GetReward(seasonBeaconLevel, isRoyal);
  return std::nullopt;
}

std::optional<ArcadiaSeasonRewardsExperimentData> ArcadiaSeasonRewardsExperimentData::FromJson(const nlohmann::json& json,
                                                                                               std::string* error) {
  Reader read{error};
  if (!json.is_object()) {
    read.Fail("the season rewards are not an object");
    return std::nullopt;
  }
  ArcadiaSeasonRewardsExperimentData data;
  const nlohmann::json* entries = read.Member(json, "season_quests");
  // A document without the key is valid and holds no replacements, so it is not reported as an
  // error.
  if (!entries) return data;
  if (!entries->is_array()) {
    read.Fail("\"season_quests\" is not an array");
    return std::nullopt;
  }
  for (const nlohmann::json& item : *entries) {
    if (!item.is_object()) {
      data.questsData.emplace_back();
      continue;
    }
    ArcadiaSeasonQuestRewardData entry;
    read.Int(item, "quest_id", entry.QuestId);
    read.Int(item, "fallback_reward_index", entry.fallbackRewardIndex);
    entry.FreeRewardsPerLevel = read.Rewards(item, "free_reward_per_level");
    entry.RoyalPassRewardsPerLevel = read.Rewards(item, "royal_reward_per_level");
    data.questsData.emplace_back(std::move(entry));
  }
  // Checked once after the loop, so one bad field in one quest rejects the whole record rather
  // than leaving it half applied.
  if (read.failed) return std::nullopt;
  return data;
}

}  // namespace ashvale
