#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/JsonRecord.h"

namespace ashvale {

// The dragon shrine's remote configuration, the key-value store's "DragonShrine" entry: its tiers
// with their reward tracks, the completion bonuses, the promo art's location and the chest price.
// The JSON members are matched by name without regard to letter case.

struct DragonShrineRewardData {
  std::string Name;  // object template
  std::int32_t Amount = 0;
  // The wish count at which the reward unlocks, counted from the start of the track.
  std::int32_t UnlockThresholds = 0;
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"Name", &DragonShrineRewardData::Name}, JsonField{"Amount", &DragonShrineRewardData::Amount},
                      JsonField{"UnlockThresholds", &DragonShrineRewardData::UnlockThresholds}};
  }
};

struct DragonShrineRewardTierData {
  std::vector<DragonShrineRewardData> RewardData;  // in track order
  std::int32_t RewardTierBonusLevel = 0;           // the bonus level this tier's completion bonus rolls
  std::int32_t RewardTierRequiredDp = 0;           // camp dragon power needed to upgrade into this tier
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"RewardData", &DragonShrineRewardTierData::RewardData},
                      JsonField{"RewardTierBonusLevel", &DragonShrineRewardTierData::RewardTierBonusLevel},
                      JsonField{"RewardTierRequiredDp", &DragonShrineRewardTierData::RewardTierRequiredDp}};
  }
};

struct DragonShrineRewards {
  std::optional<std::vector<DragonShrineRewardTierData>> TierData;  // by tier
  static constexpr auto JsonFields() { return std::tuple{JsonField{"TierData", &DragonShrineRewards::TierData}}; }
};

struct DragonShrineCompletionBonusData {
  std::string Prefab;
  std::int32_t FirstPickWeight = 0;
  std::int32_t OtherPickWeight = 0;
  std::int32_t MinDrop = 0;
  std::int32_t MaxDrop = 0;
  std::int32_t Level = 0;
  static constexpr auto JsonFields() {
    using D = DragonShrineCompletionBonusData;
    return std::tuple{JsonField{"Prefab", &D::Prefab},   JsonField{"FirstPickWeight", &D::FirstPickWeight},
                      JsonField{"OtherPickWeight", &D::OtherPickWeight}, JsonField{"MinDrop", &D::MinDrop},
                      JsonField{"MaxDrop", &D::MaxDrop}, JsonField{"Level", &D::Level}};
  }
};

struct DragonShrineCompletionBonuses {
  std::optional<std::vector<DragonShrineCompletionBonusData>> BonusData;
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"BonusData", &DragonShrineCompletionBonuses::BonusData}};
  }
};

struct DragonShrineExternalResources {
  std::string SandboxServerUrl;  // not read
  std::string ProductionServerUrl;
  std::string Teaser;  // the promo art's path below ProductionServerUrl
  static constexpr auto JsonFields() {
    using D = DragonShrineExternalResources;
    return std::tuple{JsonField{"SandboxServerUrl", &D::SandboxServerUrl},
                      JsonField{"ProductionServerUrl", &D::ProductionServerUrl}, JsonField{"Teaser", &D::Teaser}};
  }
};

struct DragonShrineExperimentData {
  std::optional<DragonShrineRewards> Rewards;
  std::optional<DragonShrineCompletionBonuses> CompletionBonuses;
  bool IsFeatureEnabled = false;
  std::optional<DragonShrineExternalResources> ExternalResources;
  std::int32_t ChestPrice = 0;  // gems
};

// The reward level of a wish count: rewards unlocked, the wishes of the span being filled and the
// wishes collected within it (at most the span).
struct DragonShrineRewardProgress {
  DragonShrineRewardProgress(std::int32_t level, std::int32_t required, std::int32_t progress)
      : Level(level), WishesRequireInCurrentTier(required), ProgressInCurrentTier(progress) {}
  std::int32_t Level = 0;
  std::int32_t WishesRequireInCurrentTier = 0;
  std::int32_t ProgressInCurrentTier = 0;
  bool operator==(const DragonShrineRewardProgress&) const = default;
};

class DragonShrineData {
 public:
  static constexpr std::size_t kRewardCount = 9;

  struct Imported {
    DragonShrineExperimentData data;
    // What was wrong with a key whose value did not read (that key is left absent); empty when all read.
    std::vector<std::string> problems;
  };
  // The five keys of the store's entry ("enabled", "rewards", "completion_bonus",
  // "external_resources", "chest_price"); a JSON value given as text is parsed from that text.
  static Imported Import(const nlohmann::ordered_json& entry);

  // Why the configuration cannot run the shrine: disabled, a piece missing, a tier with fewer than
  // nine rewards or with a threshold below the one before it. Empty when it can.
  static std::string WhyNotUsable(const DragonShrineExperimentData& data);

  // The level of a wish count on a track; none for a track of fewer than two rewards.
  static std::optional<DragonShrineRewardProgress> Progress(const std::vector<DragonShrineRewardData>& track,
                                                            std::int32_t wishes);
};

}  // namespace ashvale
