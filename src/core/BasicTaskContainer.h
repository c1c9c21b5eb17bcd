#pragma once

#include <algorithm>
#include <any>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/BasicTask.h"
#include "core/TaskInterfaces.h"

namespace ashvale {

// The result of a container: each child's result under the child.
using TaskResultMap = std::map<const ITask*, std::any>;

// A task made of child tasks. It calls the step pre-start listeners before a child starts and the
// step end listeners (internal first) when one ends, stores each child's result in its own result
// map, and fails with "Critical Task Failed" when a critical child fails. A child that is itself a
// container forwards its own step ends upward. Children may end on other threads.
class BasicTaskContainer : public BasicTask<TaskResultMap>, public ITaskContainer {
 public:
  void AddTask(std::shared_ptr<ITask> task) override {
    if (task) Tasks.push_back(std::move(task));
  }
  void RemoveTask(const std::shared_ptr<ITask>& task) override {
    const auto it = std::find(Tasks.begin(), Tasks.end(), task);
    if (it != Tasks.end()) Tasks.erase(it);
  }
  void SetStepPreStartCallback(TaskPreStartStepEvent<void>::EventHandlerType callback) override {
    StepTaskPreStartCallback.AddListener(callback);
  }
  void SetStepCallback(TaskEndEventInternal::EventHandlerType callback) override {
    StepTaskEndCallback.AddListener(callback);
  }
  void SetStepCallbackInternal(TaskEndEventInternal::EventHandlerType callback) override {
    StepTaskEndCallbackInternal.AddListener(callback);
  }

  void Pause() override {
    BasicTask::Pause();
    ForActiveChildren([](ITask& child) {
      if (auto* pausable = dynamic_cast<IPausable*>(&child)) pausable->Pause();
    });
  }
  void Resume() override {
    BasicTask::Resume();
    ForActiveChildren([](ITask& child) {
      if (auto* pausable = dynamic_cast<IPausable*>(&child)) pausable->Resume();
    });
  }
  void Cancel() override {
    BasicTask::Cancel();
    ForActiveChildren([](ITask& child) {
      if (auto* cancelable = dynamic_cast<ICancelable*>(&child)) cancelable->Cancel();
    });
  }

  const std::vector<std::shared_ptr<ITask>>& Children() const { return Tasks; }

 protected:
  using ChildEnded =
      std::function<void(BasicTaskContainer& self, std::size_t index, ITask& child, const std::exception_ptr& error)>;
  using ChildProgress = std::function<void(BasicTaskContainer& self, std::size_t index, float progress)>;

  // The children that Pause, Resume and Cancel reach: the current one (serial) or all (parallel).
  virtual void ForActiveChildren(const std::function<void(ITask&)>& visit) {
    for (const auto& child : Tasks) visit(*child);
  }

  // Starts one child. The callbacks hold the container weakly: a container that has gone ignores
  // its children's later ends.
  void StartChild(std::size_t index, ChildEnded onEnded, ChildProgress onProgress) {
    const std::shared_ptr<ITask> child = Tasks[index];
    const std::weak_ptr<ITask> weakSelf = weak_from_this();
    child->SetEndCallbackInternal(TaskEndEventInternal::EventHandlerType(
        [weakSelf, index, onEnded](ITask& ended, const std::any& result, const std::exception_ptr& error,
                                   const std::any& clientParams) {
          const auto self = std::static_pointer_cast<BasicTaskContainer>(weakSelf.lock());
          if (!self) return;
          {
            std::lock_guard lock(self->m_resultLock);
            self->m_results[&ended] = result;
          }
          self->StepTaskEndCallbackInternal.Invoke(ended, result, error, clientParams);
          self->StepTaskEndCallback.Invoke(ended, result, error, clientParams);
          onEnded(*self, index, ended, error);
        }));
    if (onProgress) {
      child->SetProgressCallback(TaskProgressEvent::EventHandlerType([weakSelf, index, onProgress](ITask&, float p) {
        if (const auto self = std::static_pointer_cast<BasicTaskContainer>(weakSelf.lock()))
          onProgress(*self, index, p);
      }));
    }
    if (auto* nested = dynamic_cast<ITaskContainer*>(child.get())) {
      const auto forward = [weakSelf](bool internal) {
        return TaskEndEventInternal::EventHandlerType([weakSelf, internal](ITask& step, const std::any& result,
                                                                           const std::exception_ptr& error,
                                                                           const std::any& clientParams) {
          const auto self = std::static_pointer_cast<BasicTaskContainer>(weakSelf.lock());
          if (!self) return;
          (internal ? self->StepTaskEndCallbackInternal : self->StepTaskEndCallback)
              .Invoke(step, result, error, clientParams);
        });
      };
      nested->SetStepCallbackInternal(forward(true));
      nested->SetStepCallback(forward(false));
    }
    StepTaskPreStartCallback.Invoke(*this, *child);
    child->Execute(ClientParams);
  }

  // Fails the container when a critical child failed; true when it may go on.
  bool CheckCriticalChild(const ITask& child, const std::exception_ptr& error) {
    if (!(child.HasError() && child.IsCritical())) return true;
    FailTask("Critical Task Failed", error);
    return false;
  }

  TaskResultMap Results() {
    std::lock_guard lock(m_resultLock);
    return m_results;
  }

  // Also a running container that was paused: it still waits for its children.
  bool IsActive() const { return IsRunning() || Status() == TaskStatus::Paused; }

  std::vector<std::shared_ptr<ITask>> Tasks;
  TaskPreStartStepEvent<void> StepTaskPreStartCallback;
  TaskEndEventInternal StepTaskEndCallback;
  TaskEndEventInternal StepTaskEndCallbackInternal;

 private:
  std::mutex m_resultLock;
  TaskResultMap m_results;
};

}  // namespace ashvale
