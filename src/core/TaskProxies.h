#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Fiber.h"
#include "core/TaskInterfaces.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

// Runs the whole routine to its end at once, on the calling thread.
class DefaultProxy final : public ITaskProxy {
 public:
  void Execute(std::function<TaskRoutine()> executeFunc) override;
};

// Steps its fibers once per frame, from the last to the first, dropping those that have ended.
class TaskRunner final : public platform::Component {
 public:
  TaskRunner() : platform::Component(platform::Ticks::Update) {}
  std::vector<std::shared_ptr<Fiber>> Fibers;

 protected:
  void Update() override;
};

// Runs the routine one step per frame on a task runner that lives on the game-system host's object.
class ProxyWithRunner final : public ITaskProxy {
 public:
  void Execute(std::function<TaskRoutine()> executeFunc) override;
  static TaskRunner* Runner();

 private:
  static inline platform::Handle<TaskRunner> s_taskRunner;
};

// Runs the routine to its end on a thread of the shared pool.
class MultiThreadedProxy final : public ITaskProxy {
 public:
  void Execute(std::function<TaskRoutine()> executeFunc) override;
};

}  // namespace ashvale
