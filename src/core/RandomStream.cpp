#include "core/RandomStream.h"

#include <algorithm>

namespace ashvale {
namespace {

// How many times the shared generator was seeded, and the last seed it was given.
std::uint64_t g_seedings = 0;
std::uint32_t g_lastSeed = 0;

// FNV-1a over the name.
std::uint64_t Salt(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace

RandomStream::RandomStream(std::string_view name) : m_salt(Salt(name)) {}

void RandomStream::SharedGeneratorSeeded(std::uint32_t seed) {
  g_lastSeed = seed;
  ++g_seedings;
}

void RandomStream::Follow() {
  if (m_seedingFollowed == g_seedings) return;
  m_seedingFollowed = g_seedings;
  // The seed and the salt mixed (splitmix64's finaliser), folded to the generator's 32 bits.
  std::uint64_t z = (static_cast<std::uint64_t>(g_lastSeed) ^ m_salt) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  m_generator.Seed(static_cast<std::uint32_t>(z ^ (z >> 32)));
}

float RandomStream::RandomFloat() {
  Follow();
  return static_cast<float>(m_generator.NextDouble());
}

std::size_t RandomStream::Index(std::size_t count) {
  if (count == 0) return 0;
  Follow();
  const auto index = static_cast<std::size_t>(m_generator.NextDouble() * static_cast<double>(count));
  return std::min(index, count - 1);
}

std::uint32_t RandomStream::NextSeed() {
  Follow();
  return static_cast<std::uint32_t>(m_generator.NextDouble() * 4294967296.0);
}

}  // namespace ashvale
