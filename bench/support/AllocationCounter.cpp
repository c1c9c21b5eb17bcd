#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> s_allocations{0};
// The allocations of each thread, so that a bench counts its own thread's work: the host's network
// and pool threads allocate beside the frames on their own schedule.
thread_local std::uint64_t t_allocations = 0;

void Count() {
  s_allocations.fetch_add(1, std::memory_order_relaxed);
  ++t_allocations;
}

void* Allocate(std::size_t size) {
  Count();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Count();
  const auto align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size + align - 1) / align * align;
  if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace bench_support {

std::uint64_t AllocationCount() { return s_allocations.load(std::memory_order_relaxed); }
std::uint64_t ThisThreadAllocationCount() { return t_allocations; }

}  // namespace bench_support

#include "ReplacedOperatorNew.inc"
