#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

#include "core/BasicTaskContainer.h"

namespace ashvale {

// Runs its children in list order like SerialTask, but driven by callbacks: each child starts from
// the end callback of the previous one, so children may end (and the next start) on other threads.
// The container keeps itself alive until its last child has ended.
class MultithreadedSerialTask : public BasicTaskContainer {
 protected:
  TaskRoutine HandleExecute() override {
    if (Tasks.empty()) {
      FinishTask({});
      co_return;
    }
    {
      std::lock_guard lock(m_currentLock);
      m_keepAlive = weak_from_this().lock();
    }
    StartNext(0);
    co_return;
  }

  virtual bool CheckChildTaskResult(ITask& child, const std::exception_ptr& error) {
    return CheckCriticalChild(child, error);
  }

  void ForActiveChildren(const std::function<void(ITask&)>& visit) override {
    std::shared_ptr<ITask> current;
    {
      std::lock_guard lock(m_currentLock);
      current = _currentTask;
    }
    if (current) visit(*current);
  }

 private:
  void StartNext(std::size_t index) {
    {
      std::lock_guard lock(m_currentLock);
      _currentTaskIndex = index;
      _currentTask = Tasks[index];
    }
    StartChild(
        index,
        [](BasicTaskContainer& self, std::size_t ended, ITask& child, const std::exception_ptr& error) {
          auto& serial = static_cast<MultithreadedSerialTask&>(self);
          if (serial.IsActive() && serial.CheckChildTaskResult(child, error)) {
            if (ended + 1 < serial.Tasks.size()) {
              serial.StartNext(ended + 1);
              return;
            }
            serial.FinishTask(serial.Results());
          }
          serial.ReleaseSelf();
        },
        [](BasicTaskContainer& self, std::size_t position, float progress) {
          auto& serial = static_cast<MultithreadedSerialTask&>(self);
          serial.SendProgress((static_cast<float>(position) + progress) / static_cast<float>(serial.Tasks.size()));
        });
  }

  // Called from a child's end callback, which holds the container while it runs.
  void ReleaseSelf() {
    std::shared_ptr<ITask> released;
    std::lock_guard lock(m_currentLock);
    released.swap(m_keepAlive);
    _currentTask.reset();
  }

  std::mutex m_currentLock;
  std::shared_ptr<ITask> _currentTask;
  std::size_t _currentTaskIndex = 0;
  std::shared_ptr<ITask> m_keepAlive;
};

}  // namespace ashvale
