#pragma once

#include <functional>
#include <utility>

namespace ashvale {

// Runs the callback once: it is cleared before it runs, so a second press (or a close that the
// callback itself causes) finds nothing to run.
inline void RunOnce(std::function<void()>& callback) {
  std::function<void()> taken = std::move(callback);
  callback = nullptr;
  if (taken) taken();
}

}  // namespace ashvale
