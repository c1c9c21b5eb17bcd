/*
 * Expands a 32-bit seed into four 64-bit words and steps them once per draw; NextDouble scales
 * what NextBits returns.
 */
#include "core/RandomNumberGenerator.h"

#include <chrono>

namespace ashvale {
namespace {

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
  // k must stay within 1 to 63, because a shift by 64 is undefined.
  return (x << k) | (x >> (64 - k));
}

std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void RandomNumberGenerator::Seed(std::uint32_t seed) {
  std::uint64_t state = seed;
  // Successive SplitMix64 outputs differ, so the four words can't all be zero, a state NextBits
  // would never leave.
  for (auto& word : m_state) word = SplitMix64(state);
  m_seeded = true;
}

std::uint32_t RandomNumberGenerator::ClockSeed() {
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  return static_cast<std::uint32_t>(ticks);
}

std::uint64_t RandomNumberGenerator::NextBits() {
  if (!m_seeded) Seed(ClockSeed());
  const std::uint64_t result = RotateLeft(m_state[1] * 5, 7) * 9;
  const std::uint64_t t = m_state[1] << 17;
  m_state[2] ^= m_state[0];
  m_state[3] ^= m_state[1];
  m_state[1] ^= m_state[2];
  m_state[0] ^= m_state[3];
  m_state[2] ^= t;
  m_state[3] = RotateLeft(m_state[3], 45);
  return result;
}

double RandomNumberGenerator::NextDouble() {
  // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and never 1.0.
  return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

}  // namespace ashvale
