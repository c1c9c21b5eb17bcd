#pragma once

// A run of the game in a child process that stops at a named kill point, as a kill there would.

#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace host_test {

// One run with these arguments that the kill point names (none when empty) stops: its exit status,
// or -1 when it did not start. The kill point is not left set for later runs.
inline int RunUntilKilledAt(const std::vector<std::string>& arguments, const std::string& killPoint,
                            std::chrono::seconds limit = std::chrono::seconds(240)) {
  if (killPoint.empty())
    ::unsetenv("ASHVALE_KILL_POINT");
  else
    ::setenv("ASHVALE_KILL_POINT", killPoint.c_str(), 1);
  testing_support::ChildProcess child(arguments);
  ::unsetenv("ASHVALE_KILL_POINT");
  if (!child.Started()) return -1;
  child.ReadLinesUntil(std::chrono::steady_clock::now() + limit,
                       [](const std::string&) { return false; });
  return child.Wait();
}

}  // namespace host_test
