#pragma once

// A run of the game in a child process that stops at a named kill point, as a kill there would.

#include <stdlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace host_test {

// One run with these arguments that the kill point names (none when empty) stops, each line it
// writes handed to onLine as it comes: its exit status, or -1 when it did not start. The kill point
// is not left set for later runs.
inline int RunUntilKilledAt(const std::vector<std::string>& arguments, const std::string& killPoint,
                            std::chrono::seconds limit, const std::function<void(const std::string&)>& onLine) {
  if (killPoint.empty())
    ::unsetenv("ASHVALE_KILL_POINT");
  else
    ::setenv("ASHVALE_KILL_POINT", killPoint.c_str(), 1);
  testing_support::ChildProcess child(arguments);
  ::unsetenv("ASHVALE_KILL_POINT");
  if (!child.Started()) return -1;
  child.ReadLinesUntil(std::chrono::steady_clock::now() + limit, [&onLine](const std::string& line) {
    if (onLine) onLine(line);
    return false;
  });
  return child.Wait();
}

// The same without looking at its lines.
inline int RunUntilKilledAt(const std::vector<std::string>& arguments, const std::string& killPoint,
                            std::chrono::seconds limit = std::chrono::seconds(240)) {
  return RunUntilKilledAt(arguments, killPoint, limit, {});
}

}  // namespace host_test
