#pragma once

#include <functional>
#include <thread>

namespace ashvale {

class ThreadUtils {
 public:
  // Starts a dedicated worker thread running the action at normal priority. The thread is joined
  // when the returned object is destroyed, so it runs until the action returns.
  static std::jthread RunOnThread(std::function<void()> action);
};

}  // namespace ashvale
