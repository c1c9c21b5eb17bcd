#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backend/dens/QVDenUtils.h"
#include "features/denchest/DenChestData.h"

namespace ashvale {

// The chest contents of the den chest set-up data: the normal and the premium content of each chest
// level (level n at n - 1), the chains of the random chain items, the premium egg weights (in the
// order of the data) and the thresholds that pick a chain item's tier.
struct DenChestRewardContent {
  std::vector<QVDenChestContent> denChestContents;
  std::vector<QVDenChestContent> premiumDenChestContents;
  std::vector<QVDenChestRandomChainItem> randomChainItems;
  std::vector<std::int32_t> eggWeights;
  std::vector<std::int32_t> randomChainItemThresholds;

  // None, with the member that is missing or does not read in `error`, unless all five are present.
  static std::optional<DenChestRewardContent> FromData(const DenChestData& data, std::string* error);
  // The entry of the level (1 is the first); none for a level without an entry.
  const QVDenChestContent* Entry(std::int32_t level, bool premium) const;
};

// The random parts of a den chest: chain items by the player's discoveries and premium eggs by the
// player's owned counts. The game gives what the draws read of the board and the shop.
class DenChestRewardDraws {
 public:
  using ItemCounts = std::map<std::string, std::int32_t>;
  struct Services {
    // The largest visible level among the discovered definitions of the chain (0: none).
    std::function<std::int32_t(const std::string& chainId)> highestDiscoveredVisibleLevel;
    // How many of each name the player has on the board and in storage.
    std::function<ItemCounts(const std::vector<std::string>& names)> ownedCounts;
    // The template names of the premium egg candidates of the home egg shop, in shop order.
    std::function<std::vector<std::string>()> eggCandidates;
  };

  static constexpr std::int32_t PERMA_INCREMENT_VALUE_PREMIUM_EGG = 1;
  static constexpr std::int32_t PERMA_INCREMENT_VALUE_PREMIUM_NEST = 6;
  static constexpr const char* kNestSuffix = "Nest";
  static constexpr const char* kEggSuffix = "0";
  // The most chain items or premium eggs one chest draws: a larger count in the set-up data is
  // held here (with an error logged) instead of drawing billions.
  static constexpr std::int32_t kMostDrawnPerChest = 100;
  // The largest premium egg weight the set-up data may give (each unit is one entry of the pool).
  static constexpr std::int32_t kMostEggWeight = 1000;

  // The count of the set-up data, held at kMostDrawnPerChest.
  static std::int32_t CappedCount(std::int32_t count, const char* member);

  // The index of the first threshold at or above the level; the last index past the last one.
  static std::size_t TierFor(std::int32_t highestVisibleLevel, const std::vector<std::int32_t>& thresholds);
  // A nest stands for the first egg of its chain: a trailing "Nest" becomes "0".
  static std::string EggNameOf(const std::string& shopTemplate);

  static std::vector<std::string> DrawRandomItems(const DenChestRewardContent& content, const QVDenChestContent& entry,
                                                  const Services& services, std::mt19937& random);
  // Each draw raises the drawn name's owned count, so later draws of one chest see the earlier ones.
  static std::vector<std::string> DrawRandomEggs(const DenChestRewardContent& content, const QVDenChestContent& entry,
                                                 const Services& services, std::mt19937& random);
};

// The reward list of the den chest rewards event: the dropped names grouped in order of first
// occurrence, with their counts.
struct DenChestRewardsAnalyticsData {
  struct RewardItem {
    std::string rewardId;
    std::int32_t quantity = 0;
    bool operator==(const RewardItem&) const = default;
  };
  static std::vector<RewardItem> Generate(const std::vector<std::string>& droppedNames);
  // The JSON array of the items, "rewardId" and "quantity" each.
  static std::string ToJson(const std::vector<RewardItem>& items);
};

}  // namespace ashvale
