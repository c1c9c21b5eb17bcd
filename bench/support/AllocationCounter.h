#pragma once

// Counts the heap allocations of a benchmark program: every bench binary replaces the global
// operator new with one that counts, so a benchmark can show the allocations of the work it times.

#include <cstdint>

namespace bench_support {

// Allocations made through operator new since the program started, by every thread.
std::uint64_t AllocationCount();
// Those made by the calling thread.
std::uint64_t ThisThreadAllocationCount();

// The allocations made between its construction and Count(), by every thread.
class AllocationScope {
 public:
  AllocationScope() : m_start(AllocationCount()) {}
  std::uint64_t Count() const { return AllocationCount() - m_start; }

 private:
  std::uint64_t m_start;
};

// The allocations the constructing thread made between its construction and Count() (asked on
// that thread): a host bench's main thread, whose frames are measured, beside the host's network and
// pool threads.
class ThreadAllocationScope {
 public:
  ThreadAllocationScope() : m_start(ThisThreadAllocationCount()) {}
  std::uint64_t Count() const { return ThisThreadAllocationCount() - m_start; }

 private:
  std::uint64_t m_start;
};

// Times `frames` steps of the engine by `dt` per benchmark iteration, and reports the heap
// allocations a frame ("allocs_per_frame") and the frames a second.
template <class State, class Engine>
void TimeEngineFrames(State& state, Engine& engine, int frames, double dt) {
  const AllocationScope allocations;
  for ([[maybe_unused]] auto _ : state) {
    for (int frame = 0; frame < frames; ++frame) engine.Advance(dt);
  }
  const auto total = static_cast<double>(state.iterations()) * frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / total;
  state.SetItemsProcessed(state.iterations() * frames);
}

}  // namespace bench_support
