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

}  // namespace

namespace bench_support {

std::uint64_t AllocationCount() { return s_allocations.load(std::memory_order_relaxed); }
std::uint64_t ThisThreadAllocationCount() { return t_allocations; }

}  // namespace bench_support

#include "ReplacedOperatorNew.inc"
