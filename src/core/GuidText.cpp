/*
 * Draws 128 random bits from one shared generator, stamps the version and variant bits and prints
 * them as text.
 */
#include "core/GuidText.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>

namespace ashvale {

std::string NewGuidText() {
  static std::mutex mutex;
  static std::mt19937_64 generator{std::random_device{}()};
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  {
    // The generator changes with each draw, so threads must take turns; the formatting below uses
    // only locals and needs no lock.
    std::lock_guard lock(mutex);
    high = generator();
    low = generator();
  }
  high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
  low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;    // RFC 4122 variant
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return std::string(text);
}

}  // namespace ashvale
