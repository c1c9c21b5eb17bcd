#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVLiveEventResponse.h"

namespace ashvale {

// A den reward of a competition: the den's total score that earns it and its template.
struct DenScoreReward {
  std::int32_t Score = 0;
  std::string RewardId;
};

// How one den reward disc shows: its icon, ticked once earned, highlighted while the player is
// below the unlock threshold, and its score label ("?" until the den reaches the previous reward).
struct DenRewardDiscState {
  std::string RewardId;
  bool Earned = false;
  bool Highlighted = false;
  std::string ScoreLabel;
};

// The rules of the den event dialog's two tracks, apart from its widgets.
class DenEventTrack {
 public:
  static constexpr const char* kUnlockRewardId = "UNLOCK";

  // The competition's den rewards ("rws": entries of Score and RewardId), in order; none without.
  static std::vector<DenScoreReward> ScoreRewards(const CompetitionConfig& config);
  // The player's tiers with the unlock tier inserted where the threshold lies strictly between two
  // tier thresholds (and the later tiers one level on); a threshold below 1, on a threshold, at or
  // below the first or above the last leaves the tiers as they are.
  static QVEventDefinition::RewardTierList WithUnlockTier(const QVEventDefinition::RewardTierList& tiers,
                                                          std::int32_t unlockThreshold);
  // The den discs: earned once the player passed the unlock threshold and the den has the score.
  static std::vector<DenRewardDiscState> DenRewardDiscs(const std::vector<DenScoreReward>& rewards,
                                                        std::int64_t denScore, bool passedUnlock);
  // The last earned den reward (-1: none).
  static std::int32_t LastEarned(const std::vector<DenRewardDiscState>& discs);
  // The den score bar's height between the markers of the last earned reward and the next one; a
  // span of 0 reads full (the next marker).
  static float ScoreBarHeight(const std::vector<float>& markers, const std::vector<DenScoreReward>& rewards,
                              std::int32_t last, std::int64_t denScore, float padTop);
  // The player's tier track fill: pads, a segment per listed tier, clamped; a span of 0 counts as 0.
  static float TrackFill(float backingWidth, float padLeft, float padRight, float minSize, std::int32_t tierCount,
                         std::int32_t tier, std::int32_t gained, std::int32_t span);
  // "{0:n0}": the number with thousands separators.
  static std::string Thousands(std::int64_t value);
};

}  // namespace ashvale
