#pragma once

#include <chrono>

namespace testing_support {

// How long a test waits at most for work on other threads (sockets, servers, worker threads): a
// minute, generous for a machine loaded by other builds and sanitizers. A wait returns as soon as
// its condition holds, so the limit is only ever reached when something is broken.
inline constexpr std::chrono::seconds kWaitLimit{60};

// A real-time limit that starts when it is made: `for (Deadline d; !done() && !d.Passed();) ...`.
class Deadline {
 public:
  explicit Deadline(std::chrono::steady_clock::duration limit = kWaitLimit)
      : m_end(std::chrono::steady_clock::now() + limit) {}
  bool Passed() const { return std::chrono::steady_clock::now() >= m_end; }

 private:
  std::chrono::steady_clock::time_point m_end;
};

}  // namespace testing_support
