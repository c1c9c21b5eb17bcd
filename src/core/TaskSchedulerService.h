#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "core/AbstractService.h"
#include "core/IService.h"

namespace ashvale {

// Runs a callback once after a delay in milliseconds, on the main thread.
class ITaskSchedulerService : public IService {
 public:
  // Suppresses the callback when invoked before it ran; later or repeated calls do nothing.
  using CancelAction = std::function<void()>;

  // Scaled game time: a time scale of 0 holds the callback back.
  virtual CancelAction ScheduleTask(float delayTime, std::function<void()> task) = 0;
  // Real time: keeps counting whatever the time scale.
  virtual CancelAction ScheduleTaskRealtime(float delayTime, std::function<void()> task) = 0;
};

// Each scheduled call is a routine on the scene host that waits out the delay and then runs the
// callback unless it was cancelled. Cancelling does not stop the wait, only the callback. A callback
// that raises ends its routine; the engine logs the error.
class TaskSchedulerService final : public AbstractService, public ITaskSchedulerService {
 public:
  struct Task {
    float Delay = 0.0f;  // milliseconds
    std::function<void()> Callback;
    std::atomic<bool> Cancelled{false};
  };

  TaskSchedulerService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  CancelAction ScheduleTask(float delayTime, std::function<void()> task) override;
  CancelAction ScheduleTaskRealtime(float delayTime, std::function<void()> task) override;

 private:
  enum class Clock { Scaled, Realtime };
  static CancelAction Schedule(float delayTime, std::function<void()> task, Clock clock);
};

}  // namespace ashvale
