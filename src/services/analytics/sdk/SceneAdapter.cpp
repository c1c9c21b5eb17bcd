/*
 * Connects engine callbacks to the event SDK. Each Update drains the attached dispatcher, while
 * pause and quit go to the one pair of listeners held here. Routines are handed to the component's
 * own start and stop calls.
 */
#include "services/analytics/sdk/SceneAdapter.h"

#include <utility>

#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "services/analytics/sdk/ThreadDispatcher.h"

namespace ashvale {

Logger& SceneAdapter::Log() {
  static Logger& logger = Logger::Factory::Create<SceneAdapter>();
  return logger;
}

SceneAdapter::SceneAdapter() : platform::Component(platform::Ticks::Update), m_mainThreadId(std::this_thread::get_id()) {}

void SceneAdapter::Awake() { engine().DontDestroyOnLoad(&gameObject()); }

void SceneAdapter::Update() {
  if (m_threadDispatcher != nullptr) m_threadDispatcher->ExecuteTasks();
}

void SceneAdapter::SetThreadDispatcher(ThreadDispatcher* dispatcher) {
  // ExecuteTasks throws off its owner thread, so a mismatched dispatcher would fail at every
  // Update. A refusal keeps the previous dispatcher; null passes and stops the draining.
  if (dispatcher != nullptr && dispatcher->OwnerThreadId() != m_mainThreadId) {
    Log().Error("ThreadDispatcher owner id and main thread id is not matched. This can cause a lot of errors.");
    return;
  }
  // Not owned: the dispatcher must be detached with null before it is destroyed, or the next
  // Update uses a dangling pointer.
  m_threadDispatcher = dispatcher;
}

void SceneAdapter::AddListeners(std::function<void(bool)> onPause, std::function<void()> onApplicationQuit) {
  Log().Debug("Added listeners.");
  // A second call replaces the earlier pair; listeners do not accumulate.
  m_onPause = std::move(onPause);
  m_onApplicationQuit = std::move(onApplicationQuit);
}

void SceneAdapter::RemoveListeners() {
  Log().Debug("Removing listeners.");
  m_onPause = nullptr;
  m_onApplicationQuit = nullptr;
}

void SceneAdapter::OnApplicationPause(bool paused) {
  Log().Debug("Pause Received: {0}", paused ? "True" : "False");
  if (m_onPause) m_onPause(paused);
}

void SceneAdapter::OnApplicationQuit() {
  Log().Debug("Quit Received.");
  if (m_onApplicationQuit) m_onApplicationQuit();
}

platform::RoutineHandle SceneAdapter::AttachRoutine(platform::Routine routine) {
  return StartRoutine(std::move(routine));
}

void SceneAdapter::DetachRoutine(const platform::RoutineHandle& handle) { StopRoutine(handle); }

}  // namespace ashvale
