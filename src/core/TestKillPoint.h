#pragma once

#include <string_view>

namespace ashvale {

// A named point of a paid flow, between paying and granting, where a test may end the process at
// once: when the environment variable ASHVALE_KILL_POINT holds the point's name, reaching it kills
// the process (SIGKILL, no clean-up, no pending save written). Without the variable, or with another
// name, nothing happens. Every paid flow marks its point here so one kill test can cover them all.
class TestKillPoint {
 public:
  static constexpr const char* kEnvironmentVariable = "ASHVALE_KILL_POINT";
  static void Reach(std::string_view name);
};

}  // namespace ashvale
