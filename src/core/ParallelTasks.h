#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <numeric>
#include <vector>

#include "core/BasicTaskContainer.h"

namespace ashvale {

// Starts every child at once and finishes when all have ended. Progress is the sum of the
// children's last progress values divided by the number of children.
class ParallelAndTask : public BasicTaskContainer {
 protected:
  TaskRoutine HandleExecute() override {
    _tasksCount = Tasks.size();
    {
      std::lock_guard lock(m_progressLock);
      _tasksProgressCallbacks.assign(_tasksCount, 0.0f);
    }
    for (std::size_t i = 0; i < _tasksCount && IsActive(); ++i) {
      StartChild(
          i,
          [](BasicTaskContainer& self, std::size_t, ITask& child, const std::exception_ptr& error) {
            auto& parallel = static_cast<ParallelAndTask&>(self);
            parallel.CheckCriticalChild(child, error);
            ++parallel._tasksFinished;
          },
          [](BasicTaskContainer& self, std::size_t index, float progress) {
            auto& parallel = static_cast<ParallelAndTask&>(self);
            float sum = 0.0f;
            {
              std::lock_guard lock(parallel.m_progressLock);
              parallel._tasksProgressCallbacks[index] = progress;
              sum = std::accumulate(parallel._tasksProgressCallbacks.begin(), parallel._tasksProgressCallbacks.end(),
                                    0.0f);
            }
            parallel.SendProgress(sum / static_cast<float>(parallel._tasksCount));
          });
    }
    while (_tasksFinished.load() < _tasksCount && IsActive()) co_yield nullptr;
    FinishTask(Results());
  }

 private:
  std::size_t _tasksCount = 0;
  std::atomic<std::size_t> _tasksFinished{0};
  std::mutex m_progressLock;
  std::vector<float> _tasksProgressCallbacks;  // the last progress of each child
};

// Starts every child at once and finishes as soon as one has ended. Progress is the reporting
// child's own progress.
class ParallelOrTask : public BasicTaskContainer {
 protected:
  TaskRoutine HandleExecute() override {
    _tasksCount = Tasks.size();
    for (std::size_t i = 0; i < _tasksCount && IsActive(); ++i) {
      StartChild(
          i,
          [](BasicTaskContainer& self, std::size_t, ITask& child, const std::exception_ptr& error) {
            auto& parallel = static_cast<ParallelOrTask&>(self);
            parallel.CheckCriticalChild(child, error);
            ++parallel._tasksFinished;
          },
          [](BasicTaskContainer& self, std::size_t, float progress) {
            static_cast<ParallelOrTask&>(self).SendProgress(progress);
          });
    }
    while (_tasksCount > 0 && _tasksFinished.load() == 0 && IsActive()) co_yield nullptr;
    FinishTask(Results());
  }

 private:
  std::size_t _tasksCount = 0;
  std::atomic<std::size_t> _tasksFinished{0};
};

}  // namespace ashvale
