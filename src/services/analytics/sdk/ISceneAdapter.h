#pragma once

#include <functional>

#include "platform/engine/Routine.h"

namespace ashvale {

class ThreadDispatcher;

// What the event SDK needs of the engine: a per-frame drain of its dispatcher, routines run once
// per frame, and the application's pause and quit notifications.
class ISceneAdapter {
 public:
  virtual ~ISceneAdapter() = default;
  virtual void SetThreadDispatcher(ThreadDispatcher* dispatcher) = 0;
  virtual void AddListeners(std::function<void(bool)> onPause, std::function<void()> onApplicationQuit) = 0;
  virtual void RemoveListeners() = 0;
  virtual platform::RoutineHandle AttachRoutine(platform::Routine routine) = 0;
  virtual void DetachRoutine(const platform::RoutineHandle& handle) = 0;
};

}  // namespace ashvale
