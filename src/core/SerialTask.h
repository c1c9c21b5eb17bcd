#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>

#include "core/BasicTaskContainer.h"

namespace ashvale {

// Runs its children in list order, each once the previous one has ended; its routine waits one
// step at a time. Progress is (children ended before the current one + the current child's
// progress) / number of children.
class SerialTask : public BasicTaskContainer {
 protected:
  TaskRoutine HandleExecute() override {
    _tasksCount = Tasks.size();
    for (std::size_t index = 0; index < _tasksCount; ++index) {
      _currentTaskIndex = index;
      while (Status() == TaskStatus::Paused) co_yield nullptr;
      if (!IsRunning()) co_return;
      _currentTaskFinished = false;
      StartChild(
          index,
          [](BasicTaskContainer& self, std::size_t, ITask&, const std::exception_ptr& error) {
            auto& serial = static_cast<SerialTask&>(self);
            serial.m_childError = error;
            serial._currentTaskFinished = true;
          },
          [](BasicTaskContainer& self, std::size_t position, float progress) {
            auto& serial = static_cast<SerialTask&>(self);
            serial.SendProgress((static_cast<float>(position) + progress) / static_cast<float>(serial._tasksCount));
          });
      while (!_currentTaskFinished) co_yield nullptr;
      if (!CheckChildTaskResult(*Tasks[index], m_childError)) co_return;
    }
    FinishTask(Results());
  }

  // Called when a child has ended; false stops the container.
  virtual bool CheckChildTaskResult(ITask& child, const std::exception_ptr& error) {
    return CheckCriticalChild(child, error);
  }

  void ForActiveChildren(const std::function<void(ITask&)>& visit) override {
    const std::size_t index = _currentTaskIndex.load();
    if (index < Tasks.size()) visit(*Tasks[index]);
  }

 private:
  std::atomic<bool> _currentTaskFinished{false};
  std::atomic<std::size_t> _currentTaskIndex{0};
  std::size_t _tasksCount = 0;
  std::exception_ptr m_childError;
};

}  // namespace ashvale
