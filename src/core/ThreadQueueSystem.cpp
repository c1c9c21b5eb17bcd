#include "core/ThreadQueueSystem.h"

#include <utility>

#include "core/ReflectionUtils.h"

namespace ashvale {
namespace {
[[maybe_unused]] const ClassInfo& kRegistration = ReflectionUtils::Register<ThreadQueueSystem, GameSystem>();
}  // namespace

void ThreadQueueSystem::OnInit() {
  // The queue exists from construction, so actions pushed before initialisation are kept.
  _mainThread = std::this_thread::get_id();
}

void ThreadQueueSystem::PushAction(Action action) {
  std::lock_guard lock(_lockObject);
  AsyncTaskActions.push_back(std::move(action));
}

void ThreadQueueSystem::CheckAsyncActions() {
  std::lock_guard lock(_lockObject);
  while (!AsyncTaskActions.empty()) {
    Action action = std::move(AsyncTaskActions.front());
    AsyncTaskActions.pop_front();
    if (!action) throw std::bad_function_call();
    action();  // an exception leaves the drain here; the lock is released on the way out
  }
}

}  // namespace ashvale
