#pragma once

#include <cstdint>
#include <limits>

#include "features/royal_pass/RoyalPassEvents.h"
#include "platform/engine/Math.h"

namespace ashvale {

// What the royal pass screen keeps between its openings: the last completed quest whose claimable
// highlight played, and the track's position. The position reads negative infinity while nothing is
// stored, positive infinity while it is to be stored when the screen hides (a column left for the
// upgrade view), and any other value is a position the next opening restores once. One per season
// (RoyalPassEvents), so a fresh season starts with nothing stored.
struct RoyalPassScreenMemory {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  std::int32_t lastSeenClaimableRewardId = 0;
  platform::Vector2 lastScrollPosition{-kInfinity, -kInfinity};

  // The memory of the season in use.
  static RoyalPassScreenMemory& Get() { return RoyalPassEvents::Get().Locals().Get<RoyalPassScreenMemory>(); }
  static void SaveLastScrollPosition() { Get().lastScrollPosition = {kInfinity, kInfinity}; }
};

}  // namespace ashvale
