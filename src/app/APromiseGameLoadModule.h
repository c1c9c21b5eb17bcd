#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/IGameLoaderScreen.h"
#include "platform/async/Promise.h"
#include "platform/async/PromiseTimer.h"

namespace ashvale {

class PromiseUtility;

// Whether a failing module lets the load go on with the next one.
enum class OptionalModule { No, Yes };

// One step of the game-data load: Run returns a promise of the module's work; the load then calls
// SendAnalytics and Finish, and the module counts as successful once all three have gone through.
// Waits on time or on a condition go through promise timers taken with GetTimerAndAddToList, which
// the load ticks every frame. Main thread only.
class APromiseGameLoadModule {
 public:
  virtual ~APromiseGameLoadModule() = default;
  APromiseGameLoadModule(const APromiseGameLoadModule&) = delete;
  APromiseGameLoadModule& operator=(const APromiseGameLoadModule&) = delete;

  // The status the loader screen shows while the module runs.
  virtual ashvale::GameLoaderState GameLoaderState() const = 0;
  virtual bool IsOptionalModule() const { return m_isOptionalModule; }
  // True: the load waits one more frame after the module has settled.
  virtual bool WaitOneFrameOnCompletion() const { return false; }
  // Sets the loader status (failing when there is no loader screen), then runs ProtectedRun.
  // Both happen at once, inside this call.
  virtual platform::Promise Run();
  // The module's load-funnel events, sent after its promise has resolved.
  virtual void SendAnalytics() {}
  virtual void Finish() { ProtectedFinish(); }

  // A new promise timer, kept with the module and ticked by the load every frame.
  platform::PromiseTimer& GetTimerAndAddToList();
  const std::vector<std::unique_ptr<platform::PromiseTimer>>& PromiseTimers() const { return m_promiseTimers; }

  // True once the whole chain of the module has gone through.
  bool Successful() const { return m_successful; }
  // Why the module failed; none otherwise.
  std::exception_ptr Exception() const { return m_exception; }

  // The module's class name, as the load funnel names it.
  std::string ModuleName() const;

 protected:
  explicit APromiseGameLoadModule(OptionalModule optional = OptionalModule::No)
      : m_isOptionalModule(optional == OptionalModule::Yes) {}

  // The module's own work.
  virtual platform::Promise ProtectedRun() = 0;
  virtual void ProtectedFinish() {}

  // The loader screen; throws when there is none.
  static IGameLoaderScreen& RequireLoaderScreen();

 private:
  friend class PromiseUtility;

  bool m_isOptionalModule = false;
  std::vector<std::unique_ptr<platform::PromiseTimer>> m_promiseTimers;
  bool m_successful = false;
  std::exception_ptr m_exception;
};

}  // namespace ashvale
