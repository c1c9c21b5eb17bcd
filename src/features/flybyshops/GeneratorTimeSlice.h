#pragma once

#include <cstdint>

namespace ashvale {

// The fly-by generators' time budget on the main thread: slices of kMaxTicksAllowedPerFrame ticks
// (100 ns each), each followed by a wait of kWaitTicks before the next pump goes on.
class GeneratorTimeSlice {
 public:
  static constexpr std::int64_t kMaxTicksAllowedPerFrame = 5000;  // 0.5 ms
  static constexpr std::int64_t kWaitTicks = 500000;             // 50 ms

  // A new generation: its first slice starts now.
  void Begin(std::int64_t now) {
    m_resumeAt = 0;
    m_sliceStart = now;
  }
  // Whether the wait after a slice still runs; once it has ended, the next slice starts now.
  bool Waiting(std::int64_t now) {
    if (m_resumeAt == 0) return false;
    if (now < m_resumeAt) return true;
    Begin(now);
    return false;
  }
  // Whether this slice's budget is spent; then the wait starts.
  bool Over(std::int64_t now) {
    if (now - m_sliceStart < kMaxTicksAllowedPerFrame) return false;
    m_resumeAt = now + kWaitTicks;
    return true;
  }
  void Stop() { m_resumeAt = 0; }

 private:
  std::int64_t m_sliceStart = 0;
  std::int64_t m_resumeAt = 0;
};

}  // namespace ashvale
