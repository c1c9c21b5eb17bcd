#pragma once

#include <atomic>

namespace platform {

// Whether the 2D physics engine steps its simulation by itself every fixed step, or only when the
// game asks. Headless there is no simulation to step; the setting is kept so start-up can switch it.
enum class AutoSimulation { On, Off };

class Physics2DSimulation {
 public:
  static void SetAutoSimulation(AutoSimulation mode) { s_mode = mode; }
  static AutoSimulation GetAutoSimulation() { return s_mode; }

 private:
  static inline std::atomic<AutoSimulation> s_mode{AutoSimulation::On};
};

}  // namespace platform
