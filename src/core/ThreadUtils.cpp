#include "core/ThreadUtils.h"

#include <exception>
#include <utility>

#include "platform/engine/EngineLog.h"

namespace ashvale {

std::jthread ThreadUtils::RunOnThread(std::function<void()> action) {
  // New threads start at the default (normal) priority.
  return std::jthread([body = std::move(action)]() {
    try {
      if (body) body();
    } catch (const std::exception& error) {
      // An exception leaving a thread would end the process; it ends only this thread.
      platform::EngineLog::LogException(error);
    } catch (...) {
      platform::EngineLog::LogException("unknown", "non-standard exception in a worker thread");
    }
  });
}

}  // namespace ashvale
