#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "economy/EconTypes.h"

namespace ashvale {

enum class RoyalPassConfigStatus : std::int32_t {
  WaitingToFetchConfig = 0,
  FetchingConfig = 1,
  FetchingAssets = 2,
  ConfigLoaded = 3,
  Error = 4,
  Disabled = 5,
  AssetsError = 6,
};

const char* RoyalPassConfigStatusName(RoyalPassConfigStatus status);

struct SeasonPurchaseInfoTextData {
  std::string Text;
  std::string ReplaceWith;

  // The translation of Text (Text itself when it has none), with ReplaceWith as {0} when set.
  std::string GetFormattedText(const std::function<std::string(const std::string&)>& translate) const;
};

struct SeasonPurchaseInfoData {
  SeasonPurchaseInfoTextData Header;
  SeasonPurchaseInfoTextData Description;
  std::string QuestPurchaseDetails;
  std::string ImagePrefab;
  std::int32_t BaseSpeedBoost = 0;
  std::int32_t BaseChaliceBoost = 0;
  std::int32_t BaseStorageBoost = 0;
};

struct RoyalPassConfig {
  std::string Id;
  std::string Name;
  // Unix seconds (UTC); 64-bit so a season may end after 2038.
  std::int64_t Start = 0;
  std::int64_t End = 0;
  std::int32_t DragonPowerThreshold = 0;
  std::int32_t DragonPowerTeaserThreshold = 0;
  std::int32_t DragonPowerIconThreshold = 0;
  std::string GoldIcon;
  std::string FreeIcon;
  std::string BigImage;
  std::string SmallImage;
  std::string SeasonDragon;
  std::string SeasonDragonImage;
  std::string MainBackgroundImage;
  SeasonPurchaseInfoData PurchaseInfo;
};

struct SeasonQuestRewardData {
  std::string Id;
  std::string Description;
  SeasonQuestRewardType Type = SeasonQuestRewardType::Portrait;
  std::int32_t Amount = 0;
};

struct SeasonQuestFastFinishData {
  std::int32_t Cost = 0;
  float MaxDiscount = 0.0f;
};

// Where a quest's reward tier comes from: the season beacon's test and claim levels, and the
// replacement rewards of another feature. Unset members answer "not in the test" and "none".
struct SeasonRewardLevels {
  std::function<bool()> isPlayerInTest;
  // The level for the quest's reward on the track, clamped to 0 ... clamp.
  std::function<std::int32_t(bool freeReward, std::int32_t questId, std::int32_t clamp)> levelFor;
  // A replacement reward for the quest at the beacon level (-1 for none) on the track.
  std::function<std::optional<SeasonQuestRewardData>(std::int32_t questId, std::int32_t level, bool gold)> replacement;
};

struct SeasonQuestData {
  std::int32_t Id = 0;
  std::string Name;
  std::string Description;
  std::int32_t Target = 0;
  std::int32_t Type = 0;      // GameActionTypeID; 0 counts every action
  std::int32_t Category = 0;  // CategoryID; 0 any action, 1 any action with an object
  SeasonQuestRewardData FreeReward;
  SeasonQuestRewardData RoyalReward;
  std::vector<SeasonQuestRewardData> FreeRewardPerLevel;
  std::vector<SeasonQuestRewardData> RoyalRewardPerLevel;
  SeasonQuestFastFinishData FastFinish;
  std::int64_t UnlockTimestamp = 0;
  std::int64_t GoldPassUnlockTimestamp = 0;

  std::int64_t GetUnlockDate(bool goldPass) const { return goldPass ? GoldPassUnlockTimestamp : UnlockTimestamp; }
  SeasonQuestRewardData GetFreeReward(const SeasonRewardLevels& levels) const;
  SeasonQuestRewardData GetRoyalReward(const SeasonRewardLevels& levels) const;
  SeasonQuestRewardData GetFreeRewardByLevel(const SeasonRewardLevels& levels, std::int32_t level) const;
  SeasonQuestRewardData GetRoyalRewardByLevel(const SeasonRewardLevels& levels, std::int32_t level) const;
};

struct RoyalPassExperimentData {
  RoyalPassConfig Config;
  std::vector<SeasonQuestData> Quests;
  // Handed to the shop when the config is accepted; none when absent.
  std::optional<nlohmann::json> ShopOrderOverride;
};

// Reads the "av_royal_pass" record, whose JSON members are named as the record's fields. A member of
// the wrong kind is defaulted and named in the problems; a record that is no object reads as none.
struct RoyalPassRecordRead {
  std::optional<RoyalPassExperimentData> data;
  std::vector<std::string> problems;
};
RoyalPassRecordRead ReadRoyalPassExperimentData(const nlohmann::json& json);

}  // namespace ashvale
