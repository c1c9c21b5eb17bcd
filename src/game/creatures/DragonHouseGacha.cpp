// The dragon house gacha: the tier look-ups by mood-point range and the roll that fills a gacha
// object's bundle.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "game/creatures/DragonHouseManager.h"

namespace ashvale {

namespace {

// The label of the range holding the active mood points; none when no range does.
const std::string* ActiveRangeLabel(const DragonHouseConfig& config) {
  const DragonHouseMPRangeEntryR0* range = config.GetMPRange(DragonHouseManager::ActiveMoodPoints());
  return range ? &range->RangeLabel : nullptr;
}

template <class Matches>
const DragonHouseGachaTierR0* FindTierInActiveRange(Matches matches) {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  if (!config || !config->GachaData) return nullptr;
  const std::string* label = ActiveRangeLabel(*config);
  if (!label) return nullptr;
  for (const DragonHouseGachaTierR0& tier : config->GachaData->GachaTierMap)
    if (matches(tier) && tier.MPRange == *label) return &tier;
  return nullptr;
}

}  // namespace

const DragonHouseGachaR0* DragonHouseManager::GachaData() {
  const DragonHouseConfig* config = Config();
  return config && config->GachaData ? &*config->GachaData : nullptr;
}

const DragonHouseGachaTierR0* DragonHouseManager::GetGachaData(std::string_view gachaName) {
  return FindTierInActiveRange([&](const DragonHouseGachaTierR0& tier) { return tier.GachaName == gachaName; });
}

const DragonHouseGachaTierR0* DragonHouseManager::GetGachaDataByPrefab(std::string_view prefabName) {
  return FindTierInActiveRange([&](const DragonHouseGachaTierR0& tier) { return tier.PrefabName == prefabName; });
}

DragonHouseManager::DragonHouseGachaResult DragonHouseManager::GenerateGachaLoot(const DragonHouseGachaTierR0& tier) {
  DragonHouseGachaResult result;
  const std::int32_t draws = Globals::RandomInt(tier.MinRewards, tier.MaxRewards);
  for (std::int32_t i = 0; i < draws; ++i) {
    std::string rewardId;
    std::int32_t quantity = 0;
    GetRewardsFromGachaEntries(tier.Items, rewardId, quantity);
    for (std::int32_t q = 0; q < quantity; ++q) result.items.push_back(rewardId);
  }
  return result;
}

void DragonHouseManager::GetRewardsFromGachaEntries(const std::vector<DragonHouseGachaEntryR0>& entries,
                                                    std::string& rewardId, std::int32_t& quantity) {
  rewardId.clear();
  quantity = 0;
  // The weights total in 64 bits (the configuration bounds each entry, not their sum); the target
  // is drawn in [0, total), so every entry has exactly its weight's share, the last one included.
  std::int64_t total = 0;
  for (const DragonHouseGachaEntryR0& entry : entries) total += entry.Weight > 0 ? entry.Weight : 0;
  if (total <= 0) return;
  if (total > INT32_MAX) total = INT32_MAX;
  const std::int64_t target = Globals::RandomInt(0, static_cast<std::int32_t>(total - 1));
  std::int64_t running = 0;
  for (const DragonHouseGachaEntryR0& entry : entries) {
    running += entry.Weight > 0 ? entry.Weight : 0;
    if (running > target) {
      rewardId = entry.RewardId;
      quantity = entry.Quantity;
      return;
    }
  }
}

}  // namespace ashvale
