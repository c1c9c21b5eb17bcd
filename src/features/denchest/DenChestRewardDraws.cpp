/*
 * Turns den chest set-up data into checked content and draws a chest's random rewards from it.
 * DenChestRewardContent::FromData runs first and yields either a complete content or none; Entry
 * then picks the row of a chest level, and that row says how many chain items and premium eggs to
 * draw. Both draws take the caller's random generator and read the player's state through Services
 * callbacks, which may be empty. The dropped names can then be grouped and written as JSON for
 * analytics.
 */
#include "features/denchest/DenChestRewardDraws.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "board/AVUtils.h"
#include "core/JsonInteger.h"
#include "core/TextFormat.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Tells an absent member from one of the wrong shape: get_to throws on a mismatch, and the catch
// turns that into a message naming the member. A null `error` is allowed and only drops the
// message.
template <class T>
bool Read(const std::optional<OrderedJson>& json, const char* name, T& out, std::string* error) {
  if (!json) {
    if (error) *error = std::string(name) + " is missing";
    return false;
  }
  try {
    json->get_to(out);
    return true;
  } catch (const std::exception& failure) {
    if (error) *error = std::string(name) + " does not read: " + failure.what();
    return false;
  }
}

}  // namespace

// Only the upper end is held: 250 becomes 100 and is logged, while zero or a negative count passes
// unchanged and makes the draw loops run no times.
std::int32_t DenChestRewardDraws::CappedCount(std::int32_t count, const char* member) {
  if (count <= kMostDrawnPerChest) return count;
  platform::EngineLog::LogError(TextFormat::Format("[DEN CHEST] {0} of {1} is more than a chest holds; drawing {2}",
                                                   member, count, kMostDrawnPerChest));
  return kMostDrawnPerChest;
}

std::optional<DenChestRewardContent> DenChestRewardContent::FromData(const DenChestData& data, std::string* error) {
  DenChestRewardContent content;
  // The chain of || stops at the first member that fails, so `error` names that one and is not
  // overwritten by later members.
  if (!Read(data.denChestContents, "DenChestContents", content.denChestContents, error) ||
      !Read(data.premiumDenChestContents, "PremiumDenChestContents", content.premiumDenChestContents, error) ||
      !Read(data.randomChainItems, "RandomChainItems", content.randomChainItems, error))
    return std::nullopt;
  if (!data.premiumEggWeightMap || !data.premiumEggWeightMap->is_object()) {
    if (error) *error = "PremiumEggWeightMap is missing or no object";
    return std::nullopt;
  }
  // Only the values count, in the order of the data.
  for (const auto& [key, weight] : data.premiumEggWeightMap->items()) {
    const std::optional<std::int32_t> read =
        JsonIntegerOf<std::int32_t>(weight, 0, DenChestRewardDraws::kMostEggWeight);
    // One bad weight rejects the whole content. Skipping it instead would shift the later weights,
    // which are known only by their position.
    if (!read) {
      if (error)
        *error = "PremiumEggWeightMap does not read: a weight is no whole number from 0 to " +
                 std::to_string(DenChestRewardDraws::kMostEggWeight);
      return std::nullopt;
    }
    content.eggWeights.push_back(*read);
  }
  if (!data.randomChainItemThresholds) {
    if (error) *error = "RandomChainItemThresholds is missing";
    return std::nullopt;
  }
  content.randomChainItemThresholds = *data.randomChainItemThresholds;
  return content;
}

const QVDenChestContent* DenChestRewardContent::Entry(std::int32_t level, bool premium) const {
  const std::vector<QVDenChestContent>& entries = premium ? premiumDenChestContents : denChestContents;
  // Level 0 must be turned away before the subtraction below. With three entries, levels 1 to 3
  // give indexes 0 to 2, and level 4 gives null. The pointer aims into this content's own vector,
  // so it must not outlive the content.
  if (level < 1 || static_cast<std::size_t>(level) > entries.size()) return nullptr;
  return &entries[static_cast<std::size_t>(level - 1)];
}

std::size_t DenChestRewardDraws::TierFor(std::int32_t highestVisibleLevel,
                                         const std::vector<std::int32_t>& thresholds) {
  // With thresholds 3, 6, 9, level 6 gives index 1, level 7 gives 2, and level 12 passes them all
  // and stays at 2. The first match wins, so the thresholds have to ascend. An empty list gives 0.
  for (std::size_t i = 0; i < thresholds.size(); ++i)
    if (thresholds[i] >= highestVisibleLevel) return i;
  return thresholds.empty() ? 0 : thresholds.size() - 1;
}

std::string DenChestRewardDraws::EggNameOf(const std::string& shopTemplate) {
  const std::string nest = kNestSuffix;
  // The size check comes first because a shorter name would make the subtraction wrap. "AbcNest"
  // becomes "Abc0"; a name without the suffix comes back unchanged.
  if (shopTemplate.size() >= nest.size() &&
      shopTemplate.compare(shopTemplate.size() - nest.size(), nest.size(), nest) == 0)
    return shopTemplate.substr(0, shopTemplate.size() - nest.size()) + kEggSuffix;
  return shopTemplate;
}

std::vector<std::string> DenChestRewardDraws::DrawRandomItems(const DenChestRewardContent& content,
                                                              const QVDenChestContent& entry, const Services& services,
                                                              std::mt19937& random) {
  std::vector<std::string> candidates;
  for (const QVDenChestRandomChainItem& chain : content.randomChainItems) {
    const std::int32_t highest =
        services.highestDiscoveredVisibleLevel ? services.highestDiscoveredVisibleLevel(chain.ChainID) : 0;
    const std::size_t tier = TierFor(highest, content.randomChainItemThresholds);
    // A chain with no item at its tier is left out of the draw; there is no fall back to a lower
    // tier.
    if (tier < chain.PossibleItems.size() && !chain.PossibleItems[tier].empty())
      candidates.push_back(chain.PossibleItems[tier]);
  }
  std::vector<std::string> drawn;
  if (candidates.empty()) return drawn;
  // Both bounds are inclusive, and the early return above keeps size() - 1 from wrapping.
  // Candidates are not removed once drawn, so one chest can give the same item several times.
  std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
  const std::int32_t count = CappedCount(entry.RandomChainItemCount, "RandomChainItemCount");
  for (std::int32_t i = 0; i < count; ++i) drawn.push_back(candidates[pick(random)]);
  return drawn;
}

std::vector<std::string> DenChestRewardDraws::DrawRandomEggs(const DenChestRewardContent& content,
                                                             const QVDenChestContent& entry, const Services& services,
                                                             std::mt19937& random) {
  std::vector<std::string> drawn;
  if (entry.RandomPremiumEggCount <= 0) return drawn;
  const std::vector<std::string> names = services.eggCandidates ? services.eggCandidates() : std::vector<std::string>{};
  if (names.empty()) return drawn;
  ItemCounts owned = services.ownedCounts ? services.ownedCounts(names) : ItemCounts{};
  const std::int32_t count = CappedCount(entry.RandomPremiumEggCount, "RandomPremiumEggCount");
  for (std::int32_t i = 0; i < count; ++i) {
    // The pool is built anew for each draw because the owned counts it depends on change at the
    // end of the loop body.
    const std::vector<std::string> pool = AVUtils::GetSpawnPool(owned, names, content.eggWeights);
    if (pool.empty()) break;
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    const std::string& name = pool[pick(random)];
    drawn.push_back(name);
    // This changes the local copy of the counts only. A name the service did not report starts at
    // 0 here.
    owned[name] += 1;
  }
  return drawn;
}

std::vector<DenChestRewardsAnalyticsData::RewardItem> DenChestRewardsAnalyticsData::Generate(
    const std::vector<std::string>& droppedNames) {
  std::vector<RewardItem> items;
  for (const std::string& name : droppedNames) {
    // The linear search keeps the order of first occurrence: A, B, A becomes A with 2, then B with
    // 1.
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const RewardItem& item) { return item.rewardId == name; });
    if (found != items.end()) {
      ++found->quantity;
    } else {
      items.push_back({name, 1});
    }
  }
  return items;
}

std::string DenChestRewardsAnalyticsData::ToJson(const std::vector<RewardItem>& items) {
  // The ordered JSON type keeps "rewardId" ahead of "quantity" in the text. No items give "[]".
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const RewardItem& item : items) array.push_back({{"rewardId", item.rewardId}, {"quantity", item.quantity}});
  return array.dump();
}

}  // namespace ashvale
