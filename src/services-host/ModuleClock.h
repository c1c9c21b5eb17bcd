#pragma once

#include <atomic>
#include <cstdint>

#include "WorldClock.h"

namespace loopback {

// A module's clock: the services' clock (the game's while linked to it, else the system clock) moved
// by what was set (a run started at another time, a test that moves past a week), running on from
// there. Read and set from any thread.
class ModuleClock {
 public:
  std::int64_t Now() const { return WorldSeconds() + m_offset.load(); }
  // From now on the clock reads these seconds and runs on from them.
  void Set(std::int64_t unixSeconds) { m_offset = unixSeconds - WorldSeconds(); }
  void Move(std::int64_t seconds) { m_offset += seconds; }

 private:
  std::atomic<std::int64_t> m_offset{0};
};

}  // namespace loopback
