#include "app/PromiseUtility.h"

#include <stdexcept>

#include "app/APromiseGameLoadModule.h"

namespace ashvale {

bool GameLoadModuleWait::KeepWaiting(double deltaTime) {
  // A timer's continuation may add a timer to the list, so walk by index and re-read the size.
  const auto& timers = m_module->PromiseTimers();
  for (std::size_t i = timers.size(); i > 0; --i) {
    if (i <= timers.size()) timers[i - 1]->Update(deltaTime);
  }
  if (m_state->done && m_module->WaitOneFrameOnCompletion() && !m_state->extraFrameSpent) {
    m_state->extraFrameSpent = true;
    return true;
  }
  return !m_state->done;
}

GameLoadModuleWait PromiseUtility::WaitForGameLoadModule(const std::shared_ptr<APromiseGameLoadModule>& module,
                                                         ModuleExceptionHandler onException) {
  auto state = std::make_shared<GameLoadModuleWait::State>();
  // The chain holds the module weakly: a load that is torn down while a module is pending leaves
  // nothing for a late settlement to touch.
  const std::weak_ptr<APromiseGameLoadModule> weak = module;

  platform::Promise run;
  try {
    run = module->Run();
  } catch (...) {
    run = platform::Promise::Rejected(std::current_exception());
  }
  run.Then([weak] {
       if (auto m = weak.lock()) m->SendAnalytics();
     })
      .Then([weak] {
        if (auto m = weak.lock()) m->Finish();
      })
      .Then([weak, state] {
        if (auto m = weak.lock()) m->m_successful = true;
        state->done = true;
      })
      .Catch([weak, state, onException = std::move(onException)](std::exception_ptr error) {
        auto m = weak.lock();
        if (m) {
          m->m_successful = false;
          m->m_exception = error;
        }
        state->done = true;
        if (m && onException) onException(*m);
      });
  return GameLoadModuleWait(module, std::move(state));
}

platform::Promise PromiseUtility::TaskToPromise(platform::Task<void> task) {
  platform::Promise promise;
  AwaitInto(std::move(task), promise);
  return promise;
}

platform::Task<void> PromiseUtility::AwaitInto(platform::Task<void> task, platform::Promise promise) {
  std::exception_ptr failure;
  try {
    co_await task;
    promise.Resolve();
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  promise.Reject(failure);
}

}  // namespace ashvale
