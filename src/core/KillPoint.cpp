/*
 * Compares the name of a reached point with one taken from the environment and ends the process at
 * once on a match.
 */
#include "core/KillPoint.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace ashvale {

std::string_view KillPoint::Armed() {
  static const std::string armed = [] {
    const char* value = std::getenv(k_environmentVariable);
    return value ? std::string(value) : std::string();
  }();
  return armed;
}

void KillPoint::Reach(std::string_view name) {
  const std::string_view armed = Armed();
  if (armed.empty() || armed != name) return;
  ::kill(::getpid(), SIGKILL);
  // _Exit runs no destructors or atexit handlers, so nothing gets saved here either.
  std::_Exit(137);
}

}  // namespace ashvale
