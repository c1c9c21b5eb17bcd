/*
 * Works out what the den event dialog shows, through static functions that keep no state. For the
 * den, the list from ScoreRewards goes to DenRewardDiscs, its discs to LastEarned, and that index
 * to ScoreBarHeight, so rewards and discs must keep the same order. For the player, WithUnlockTier
 * prepares the tier list and TrackFill turns progress within a tier into a width.
 */
#include "features/liveevents/ui/DenEventTrack.h"

#include <algorithm>


namespace ashvale {

std::vector<DenScoreReward> DenEventTrack::ScoreRewards(const CompetitionConfig& config) {
  std::vector<DenScoreReward> rewards;
  if (!config.ScoreRewards) return rewards;
  for (const auto& entry : *config.ScoreRewards) {
    DenScoreReward reward;
    reward.Score = entry.Score;
    if (entry.RewardId) reward.RewardId = *entry.RewardId;
    rewards.push_back(std::move(reward));
  }
  return rewards;
}

QVEventDefinition::RewardTierList DenEventTrack::WithUnlockTier(const QVEventDefinition::RewardTierList& tiers,
                                                                std::int32_t unlock) {
  if (unlock < 1) return tiers;
  QVEventDefinition::RewardTierList list;
  bool inserted = false;
  for (std::size_t k = 0; k < tiers.size(); ++k) {
    const QVEventRewardTier& tier = tiers[k];
    const auto level = static_cast<std::int32_t>(k);
    // Thresholds 10, 30 and 60 with an unlock at 40 split the third tier: the unlock tier gets
    // level 2 and 10 points, the old tier level 3 and the remaining 20. Both comparisons are
    // strict, so neither part spans 0 points.
    if (!inserted && k >= 1 && tiers[k - 1].scoreThreshold < unlock && unlock < tier.scoreThreshold) {
      QVEventRewardTier unlockTier;
      unlockTier.level = level;
      unlockTier.scoreThreshold = unlock;
      unlockTier.rewardId = kUnlockRewardId;
      unlockTier.pointsInTier = unlock - tiers[k - 1].scoreThreshold;
      list.push_back(unlockTier);
      QVEventRewardTier after = tier;
      after.level = level + 1;
      after.pointsInTier = tier.scoreThreshold - unlock;
      list.push_back(after);
      inserted = true;
      continue;
    }
    QVEventRewardTier copy = tier;
    copy.level = inserted ? level + 1 : level;
    list.push_back(copy);
  }
  return list;
}

std::vector<DenRewardDiscState> DenEventTrack::DenRewardDiscs(const std::vector<DenScoreReward>& rewards,
                                                              std::int64_t denScore, bool passedUnlock) {
  std::vector<DenRewardDiscState> discs;
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    DenRewardDiscState disc;
    disc.RewardId = rewards[i].RewardId;
    disc.Earned = passedUnlock && denScore >= rewards[i].Score;
    // Does not depend on passedUnlock alone: with rewards at 100, 500 and 1000 and a den score of
    // 150, the second label reads 500 and the third stays hidden, even before the unlock.
    const bool revealed = i == 0 || disc.Earned || denScore >= rewards[i - 1].Score;
    disc.Highlighted = !passedUnlock;
    disc.ScoreLabel = revealed ? Thousands(rewards[i].Score) : "?";
    discs.push_back(std::move(disc));
  }
  return discs;
}

std::int32_t DenEventTrack::LastEarned(const std::vector<DenRewardDiscState>& discs) {
  std::int32_t last = -1;
  for (std::size_t i = 0; i < discs.size(); ++i)
    if (discs[i].Earned) last = static_cast<std::int32_t>(i);
  return last;
}

float DenEventTrack::ScoreBarHeight(const std::vector<float>& markers, const std::vector<DenScoreReward>& rewards,
                                    std::int32_t last, std::int64_t denScore, float padTop) {
  const auto marker = [&markers](std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < markers.size() ? markers[static_cast<std::size_t>(i)] : 0.0f;
  };
  const auto score = [&rewards](std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < rewards.size()
               ? static_cast<double>(rewards[static_cast<std::size_t>(i)].Score)
               : 0.0;
  };
  // Rewards at 100 and 300, markers at 50 and 150 and a den score of 200 give 50 + 100 * 0.5 =
  // 100.
  const float lo = last < 0 ? 0.0f : marker(last);
  const float hi = marker(last + 1);
  const double b = score(last);
  const bool final = last >= 0 && static_cast<std::size_t>(last) + 1 == rewards.size();
  // After the final reward there is no next score, so padTop multiplies the last one: 1.5 on 1000
  // aims at 1500. The height then needs one marker more than there are rewards.
  const double c = final ? static_cast<double>(padTop) * score(last) : score(last + 1);
  // A span of 0 (two rewards at one score, or a final reward at score 0) is reached: the bar is full.
  if (c == b) return hi;
  return lo + (hi - lo) * static_cast<float>((static_cast<double>(denScore) - b) / (c - b));
}

float DenEventTrack::TrackFill(float backingWidth, float padLeft, float padRight, float minSize, std::int32_t tierCount,
                               std::int32_t tier, std::int32_t gained, std::int32_t span) {
  if (tierCount < 1) return minSize;
  const float segment = (backingWidth - (padLeft + padRight)) / static_cast<float>(tierCount);
  const float fraction = span != 0 ? static_cast<float>(gained) / static_cast<float>(span) : 0.0f;
  // A backing of 260 with pads of 5 and 5 tiers has segments of 50; tier 2 with 10 of 40 points
  // gives 5 + 100 + 12.5 = 117.5.
  const float fill = padLeft + segment * static_cast<float>(tier) + segment * fraction;
  // std::clamp needs an upper bound no lower than the lower one, hence the max for a narrow
  // backing.
  return std::clamp(fill, minSize, std::max(minSize, backingWidth - padRight));
}

std::string DenEventTrack::Thousands(std::int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // Working from the right keeps the remaining positions valid: 1234567 becomes 1234,567, then
  // 1,234,567. The sign is added last so that it is not counted as a digit.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return value < 0 ? "-" + digits : digits;
}

}  // namespace ashvale
