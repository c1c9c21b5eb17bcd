#pragma once

// Counts the heap allocations made while a scope is open, in the sanitizer builds (whose allocator
// takes hooks). The sanitizers keep a hook pair for the life of the process and cannot take it back,
// so the pair is installed once, on the first count, and only counts while a count is open; a second
// count, in the same test run again or in a later test, uses the same pair.

#include <atomic>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ASHVALE_COUNTS_ALLOCATIONS 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace testing_support {

#ifdef ASHVALE_COUNTS_ALLOCATIONS
namespace allocation_count_detail {
inline std::atomic<bool> s_counting{false};
inline std::atomic<int> s_allocations{0};
inline std::atomic<std::size_t> s_largest{0};
inline void Count(const volatile void*, std::size_t size) {
  if (!s_counting.load(std::memory_order_relaxed)) return;
  s_allocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t largest = s_largest.load(std::memory_order_relaxed);
  while (size > largest && !s_largest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
  }
}
inline void IgnoreFree(const volatile void*) {}
// Whether the process's hook pair is in (installed on the first call).
inline bool Installed() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(&Count, &IgnoreFree) != 0;
  return installed;
}
}  // namespace allocation_count_detail

// Counts from construction to Stop() (or destruction). Installed() says whether counting works.
class AllocationCount {
 public:
  AllocationCount() {
    allocation_count_detail::s_allocations = 0;
    allocation_count_detail::s_largest = 0;
    if (allocation_count_detail::Installed()) allocation_count_detail::s_counting = true;
  }
  ~AllocationCount() { Stop(); }
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  static bool Installed() { return allocation_count_detail::Installed(); }
  // Ends the count and answers the allocations made since construction.
  int Stop() {
    allocation_count_detail::s_counting = false;
    return allocation_count_detail::s_allocations.load();
  }
  // The largest single allocation made while the count was open, on any thread.
  static std::size_t LargestAllocation() { return allocation_count_detail::s_largest.load(); }
};
#endif

}  // namespace testing_support
