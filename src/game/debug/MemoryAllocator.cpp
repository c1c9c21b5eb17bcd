/*
 * Holds blocks of memory in one shared list until they are released together, with a running total
 * of the mebibytes asked for.
 */
#include "game/debug/MemoryAllocator.h"

namespace ashvale {

std::vector<std::vector<std::int32_t>>& MemoryAllocator::references() {
  static std::vector<std::vector<std::int32_t>> held = [] {
    std::vector<std::vector<std::int32_t>> arrays;
    arrays.reserve(2048);
    return arrays;
  }();
  return held;
}

std::int64_t MemoryAllocator::ElementCountFor(std::int64_t megabytes) {
  if (megabytes <= 0) return 0;
  // For 3 mebibytes this is 3 * 1048576 / 4 = 786432 integers.
  return megabytes * k_bytesPerMegabyte / static_cast<std::int64_t>(sizeof(std::int32_t));
}

void MemoryAllocator::Allocate(std::int64_t megabytes) {
  const std::int64_t count = ElementCountFor(megabytes);
  if (count <= 0) return;
  s_allocated += megabytes;
  // The new array's elements are set to zero, so its memory is written and not merely reserved.
  references().emplace_back(static_cast<std::size_t>(count));
}

void MemoryAllocator::Release() {
  // Freed at once: there is no collector to wait for.
  references().clear();
  // Clearing alone would keep the outer list's capacity.
  references().shrink_to_fit();
  references().reserve(2048);
  s_allocated = 0;
}

}  // namespace ashvale
