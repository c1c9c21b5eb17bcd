#pragma once

#include <memory>

namespace ashvale {

// The older ad placements. This edition shows no such ad: none is ever ready or playing, and a try
// to show one does nothing; rewarded videos go through IAdsService.
class AdManager {
 public:
  // A reward the older placements would grant; nothing in this edition makes one.
  struct Reward {};

  static constexpr bool AdIsPlaying = false;

  static bool Ready() { return false; }
  static bool MeetsCriteriaForShowingAd() { return false; }
  static void TryShowRewardedAd(const std::shared_ptr<Reward>& /*reward*/, const std::shared_ptr<Reward>& /*second*/) {}
};

}  // namespace ashvale
