#pragma once

#include <string_view>

namespace ashvale {

// Test-only crash points of the paid flows. When the environment variable ASHVALE_KILL_POINT names
// a point, the process kills itself with SIGKILL the moment it reaches that point, so a separate
// test process can check what the save holds after a crash exactly there. Unset (every normal run),
// reaching a point does nothing. The variable is read once.
class KillPoint {
 public:
  static constexpr const char* k_environmentVariable = "ASHVALE_KILL_POINT";

  KillPoint() = delete;

  static void Reach(std::string_view name);
  // The point named by the environment; empty when none.
  static std::string_view Armed();
};

}  // namespace ashvale
