#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/async/Promise.h"
#include "platform/async/Task.h"

namespace ashvale {

class APromiseGameLoadModule;

// The wait for one load module, tested once per frame by the load.
class GameLoadModuleWait {
 public:
  struct State {
    bool done = false;
    bool extraFrameSpent = false;
  };

  GameLoadModuleWait(std::shared_ptr<APromiseGameLoadModule> module, std::shared_ptr<State> state)
      : m_module(std::move(module)), m_state(std::move(state)) {}

  // One test: ticks the module's promise timers with the frame's delta (last added first), then
  // answers whether to keep waiting. A settled module that waits one frame on completion keeps the
  // wait going for exactly one more test.
  bool KeepWaiting(double deltaTime);
  bool IsDone() const { return m_state->done; }

 private:
  std::shared_ptr<APromiseGameLoadModule> m_module;
  std::shared_ptr<State> m_state;
};

// Promise helpers of the game-data load. Main thread only.
class PromiseUtility {
 public:
  using ModuleExceptionHandler = std::function<void(APromiseGameLoadModule& module)>;

  // A promise that is already resolved, to chain steps on.
  static platform::Promise PromiseStarter() { return platform::Promise::Resolved(); }

  // Starts the module: Run, then SendAnalytics, then Finish, then the module is marked successful.
  // A rejection or an exception anywhere in that chain marks it failed, keeps the exception and
  // calls onException with the module. Returns the wait for the module's end.
  static GameLoadModuleWait WaitForGameLoadModule(const std::shared_ptr<APromiseGameLoadModule>& module,
                                                  ModuleExceptionHandler onException);

  // A promise that settles as the task completes: resolved with its result, or rejected with its
  // exception when it faults or is canceled. An already completed task settles the promise at once;
  // otherwise the promise settles on the main thread.
  template <class T>
  static platform::ValuePromise<T> TaskToPromise(platform::Task<T> task) {
    platform::ValuePromise<T> promise;
    AwaitInto(std::move(task), promise);
    return promise;
  }
  static platform::Promise TaskToPromise(platform::Task<void> task);

 private:
  template <class T>
  static platform::Task<void> AwaitInto(platform::Task<T> task, platform::ValuePromise<T> promise) {
    std::exception_ptr failure;
    try {
      T value = co_await task;
      promise.Resolve(std::move(value));
      co_return;
    } catch (...) {
      failure = std::current_exception();
    }
    promise.Reject(failure);
  }
  static platform::Task<void> AwaitInto(platform::Task<void> task, platform::Promise promise);
};

}  // namespace ashvale
