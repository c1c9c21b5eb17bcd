#pragma once

#include <cstdint>

namespace platform {

// The engine's shared random generator (main thread only). Seeded from the clock when first used;
// InitState makes the sequence repeatable.
class Random {
 public:
  // A whole number in [min, max); min when max <= min.
  static int Range(int min, int max);
  // The same over 64-bit whole numbers, uniform however wide the range.
  static std::int64_t Range64(std::int64_t min, std::int64_t max);
  // A number in [0, 1], both ends included.
  static float Value();
  static void InitState(std::uint32_t seed);
};

}  // namespace platform
