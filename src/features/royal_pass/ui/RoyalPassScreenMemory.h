#pragma once

#include <cstdint>
#include <limits>

#include "platform/engine/Math.h"

namespace ashvale {

// What the royal pass screen keeps between its openings: the last completed quest whose claimable
// highlight played, and the track's position. The position reads negative infinity while nothing is
// stored, positive infinity while it is to be stored when the screen hides (a column left for the
// upgrade view), and any other value is a position the next opening restores once.
struct RoyalPassScreenMemory {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static inline std::int32_t lastSeenClaimableRewardId = 0;
  static inline platform::Vector2 lastScrollPosition{-kInfinity, -kInfinity};

  static void SaveLastScrollPosition() { lastScrollPosition = {kInfinity, kInfinity}; }
  static void Reset() {
    lastSeenClaimableRewardId = 0;
    lastScrollPosition = {-kInfinity, -kInfinity};
  }
};

}  // namespace ashvale
