#pragma once

#include <cstdint>
#include <vector>

namespace ashvale {

// Memory pressure on demand for developers: each Allocate holds an array of 32-bit integers of that
// many mebibytes until Release. Sizes are worked out in 64 bits, so 2,048 MB and more are held as
// asked instead of wrapping round. Nothing in the game calls it.
class MemoryAllocator {
 public:
  static constexpr std::int64_t k_bytesPerMegabyte = 1048576;

  // The integers of an array of that many mebibytes; 0 for none or less.
  static std::int64_t ElementCountFor(std::int64_t megabytes);
  static void Allocate(std::int64_t megabytes);
  static void Release();

  static std::int64_t Allocated() { return s_allocated; }
  static const std::vector<std::vector<std::int32_t>>& References() { return references(); }

 private:
  static std::vector<std::vector<std::int32_t>>& references();
  static inline std::int64_t s_allocated = 0;
};

}  // namespace ashvale
