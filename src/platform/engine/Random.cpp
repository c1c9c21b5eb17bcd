/*
 * Draws all its numbers from one Mersenne Twister built on first use, so each draw moves the
 * sequence on for the next caller, whichever method it uses.
 */
#include "platform/engine/Random.h"

#include <chrono>
#include <limits>
#include <random>

namespace platform {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(
      static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return generator;
}

}  // namespace

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, so Range(0, 3) gives 0, 1 or 2. The test above keeps max
  // - 1 from overflowing or falling below min.
  std::uniform_int_distribution<int> distribution(min, max - 1);
  return distribution(Generator());
}

std::int64_t Random::Range64(std::int64_t min, std::int64_t max) {
  if (max <= min) return min;
  std::uniform_int_distribution<std::int64_t> distribution(min, max - 1);
  return distribution(Generator());
}

float Random::Value() {
  const double raw = static_cast<double>(Generator()());
  return static_cast<float>(raw / static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
}

void Random::InitState(std::uint32_t seed) {
  Generator().seed(seed);
}

}  // namespace platform
