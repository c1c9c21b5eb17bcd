/*
 * Raises SIGKILL, which no handler can catch, when the environment variable equals the given
 * non-empty name.
 */
#include "core/TestKillPoint.h"

#include <csignal>
#include <cstdlib>

namespace ashvale {

void TestKillPoint::Reach(std::string_view name) {
  const char* wanted = std::getenv(kEnvironmentVariable);
  if (wanted == nullptr || name.empty() || name != wanted) return;
  std::raise(SIGKILL);
}

}  // namespace ashvale
