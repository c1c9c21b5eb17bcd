#include "core/TaskProxies.h"

#include <exception>
#include <utility>

#include "core/QuorHandler.h"
#include "platform/async/ThreadPool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Steps a fiber to its end; a routine that raises is logged and ends the fiber.
void RunToEnd(Fiber& fiber) {
  try {
    while (fiber.Step()) {
    }
  } catch (const std::exception& error) {
    platform::EngineLog::LogException(error);
  } catch (...) {
    platform::EngineLog::LogException("unknown", "non-standard exception in a task routine");
  }
}

}  // namespace

void DefaultProxy::Execute(std::function<TaskRoutine()> executeFunc) {
  if (!executeFunc) return;
  Fiber fiber(executeFunc());
  RunToEnd(fiber);
}

void TaskRunner::Update() {
  // Fibers started during a step are appended and first stepped next frame.
  for (std::size_t i = Fibers.size(); i-- > 0;) {
    const std::shared_ptr<Fiber> fiber = Fibers[i];
    bool alive = false;
    try {
      alive = fiber->Step();
    } catch (const std::exception& error) {
      platform::EngineLog::LogException(error);
    } catch (...) {
      platform::EngineLog::LogException("unknown", "non-standard exception in a task routine");
    }
    if (!alive) Fibers.erase(Fibers.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

TaskRunner* ProxyWithRunner::Runner() {
  if (TaskRunner* runner = s_taskRunner.Get()) return runner;
  platform::GameObject* host = QuorHandler::SystemRoot();
  if (!host) {
    // Before the game-system host exists the runner gets an object of its own.
    platform::Engine& engine = platform::Engine::Get();
    host = engine.CreateGameObject("[task runner]");
    engine.DontDestroyOnLoad(host);
  }
  TaskRunner* runner = host->AddComponent<TaskRunner>();
  s_taskRunner = runner;
  return runner;
}

void ProxyWithRunner::Execute(std::function<TaskRoutine()> executeFunc) {
  if (!executeFunc) return;
  Runner()->Fibers.push_back(std::make_shared<Fiber>(executeFunc()));
}

void MultiThreadedProxy::Execute(std::function<TaskRoutine()> executeFunc) {
  if (!executeFunc) return;
  auto fiber = std::make_shared<Fiber>(executeFunc());
  platform::ThreadPool::Shared().Post([fiber] { RunToEnd(*fiber); });
}

}  // namespace ashvale
