#pragma once

#include <array>
#include <cstdint>

namespace ashvale {

// A uniform generator of doubles in [0, 1) (xoshiro256** over a splitmix64-expanded 32-bit seed).
// Constant-initialised and unseeded; the first draw seeds it from the clock unless Seed ran before.
// Not synchronised.
class RandomNumberGenerator {
 public:
  constexpr RandomNumberGenerator() = default;

  void Seed(std::uint32_t seed);
  bool IsSeeded() const { return m_seeded; }
  double NextDouble();

  // The clock's tick count (100-nanosecond units) truncated to 32 bits.
  static std::uint32_t ClockSeed();

 private:
  std::uint64_t NextBits();

  std::array<std::uint64_t, 4> m_state{};
  bool m_seeded = false;
};

}  // namespace ashvale
