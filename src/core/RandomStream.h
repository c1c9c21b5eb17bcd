#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/RandomNumberGenerator.h"

namespace ashvale {

// A generator of one feature's own beside the shared one (Globals): what it deals for a seed does
// not depend on how many draws of the shared generator came first, which per-frame effects and
// waits on the network make differ from run to run. Whenever the shared generator is seeded
// (SeedRandom: the host's --seed, tests) the stream starts again from that seed and its own salt;
// while it is not, the stream seeds itself from the clock as the shared one does. Main thread only.
class RandomStream {
 public:
  // `name` salts the seed: two features' streams deal different draws for one seed.
  explicit RandomStream(std::string_view name);

  // A draw in [0, 1], as Globals::RandomFloat.
  float RandomFloat();
  // RandomFloat() <= chanceOfSuccess, as Globals::Chance.
  bool Chance(float chanceOfSuccess) { return RandomFloat() <= chanceOfSuccess; }
  // An index in [0, count); 0 when count is 0.
  std::size_t Index(std::size_t count);
  // A seed for a generator of the caller's (a shuffle's).
  std::uint32_t NextSeed();

  // Called by Globals::SeedRandom: every stream starts again from the seed at its next draw.
  static void SharedGeneratorSeeded(std::uint32_t seed);

 private:
  // Starts again from the shared seed when it was set since this stream last did.
  void Follow();

  std::uint64_t m_salt;
  std::uint64_t m_seedingFollowed = 0;
  RandomNumberGenerator m_generator;
};

}  // namespace ashvale
