#pragma once

#include <functional>
#include <thread>

#include "platform/engine/Component.h"
#include "services/analytics/sdk/ISceneAdapter.h"

namespace ashvale {

class Logger;

// The engine component on the event SDK's scene object: drains the dispatcher once per frame, runs
// the SDK's routines and passes pause and quit on. Its object survives scene loads. Main thread only.
class SceneAdapter : public platform::Component, public ISceneAdapter {
 public:
  SceneAdapter();

  // Refused with an error when the dispatcher's owner is not the thread that made this component.
  void SetThreadDispatcher(ThreadDispatcher* dispatcher) override;
  void AddListeners(std::function<void(bool)> onPause, std::function<void()> onApplicationQuit) override;
  void RemoveListeners() override;
  platform::RoutineHandle AttachRoutine(platform::Routine routine) override;
  void DetachRoutine(const platform::RoutineHandle& handle) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  static Logger& Log();

  std::function<void(bool)> m_onPause;
  std::function<void()> m_onApplicationQuit;
  ThreadDispatcher* m_threadDispatcher = nullptr;
  std::thread::id m_mainThreadId;
};

}  // namespace ashvale
