#pragma once

// Counts the heap allocations of a benchmark program: every bench binary replaces the global
// operator new with one that counts, so a benchmark can show the allocations of the work it times.

#include <cstdint>

namespace bench_support {

// Allocations made through operator new since the program started.
std::uint64_t AllocationCount();

// The allocations made between its construction and Count().
class AllocationScope {
 public:
  AllocationScope() : m_start(AllocationCount()) {}
  std::uint64_t Count() const { return AllocationCount() - m_start; }

 private:
  std::uint64_t m_start;
};

}  // namespace bench_support
