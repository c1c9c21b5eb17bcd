#pragma once

#include <any>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/QuorEvent.h"
#include "core/TaskRoutine.h"

namespace ashvale {

enum class TaskStatus {
  Created = 0,
  Started = 1,
  Running = 2,
  Paused = 3,
  Resumed = 4,
  Canceled = 5,
  Error = 6,
  Finished = 7
};

class ITask;
class ITaskContainer;
template <class T>
class ITemplateTask;

// The listener lists of the task framework.
template <class T>
using TaskPreStartEvent = QuorEvent<ITemplateTask<T>&>;
template <class T>
using TaskPreStartStepEvent = QuorEvent<ITaskContainer&, ITask&>;
// (task, result, error, client parameters)
template <class T>
using TaskEndEvent = QuorEvent<ITask&, const T&, const std::exception_ptr&, const std::any&>;
using TaskEndEventInternal = QuorEvent<ITask&, const std::any&, const std::exception_ptr&, const std::any&>;
using TaskProgressEvent = QuorEvent<ITask&, float>;  // progress from 0 to 1

// Runs a task's routine: at once, on a frame runner or on the thread pool.
class ITaskProxy {
 public:
  virtual ~ITaskProxy() = default;
  virtual void Execute(std::function<TaskRoutine()> executeFunc) = 0;
};

// A unit of work that runs a routine through a proxy and ends once: finished with a result, with an
// error, or canceled. Tasks are shared objects (std::make_shared): a running task keeps itself alive
// until its routine has ended.
class ITask : public std::enable_shared_from_this<ITask> {
 public:
  virtual ~ITask() = default;

  virtual std::string Name() const = 0;
  virtual void SetName(std::string name) = 0;
  virtual std::shared_ptr<ITaskProxy> Proxy() const = 0;
  virtual void SetProxy(std::shared_ptr<ITaskProxy> proxy) = 0;
  virtual TaskStatus Status() const = 0;
  virtual void SetStatus(TaskStatus status) = 0;
  virtual bool IsCritical() const = 0;
  virtual void SetIsCritical(bool critical) = 0;

  virtual void Execute(std::any clientParams) = 0;
  void Execute() { Execute(std::any()); }
  virtual void SetEndCallbackInternal(TaskEndEventInternal::EventHandlerType callback) = 0;
  virtual void SetProgressCallback(TaskProgressEvent::EventHandlerType callback) = 0;

  virtual bool IsSuccess() const = 0;
  virtual bool IsRunning() const = 0;
  virtual bool IsCompleted() const = 0;
  virtual bool HasError() const = 0;
};

template <class T>
class ITemplateTask : public ITask {
 public:
  virtual const T& GetResult() const = 0;
  virtual void SetPreStartCallback(typename TaskPreStartEvent<T>::EventHandlerType callback) = 0;
  virtual void SetEndCallback(typename TaskEndEvent<T>::EventHandlerType callback) = 0;
};

class IPausable {
 public:
  virtual ~IPausable() = default;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

class ICancelable {
 public:
  virtual ~ICancelable() = default;
  virtual void Cancel() = 0;
};

class ITaskContainer {
 public:
  virtual ~ITaskContainer() = default;
  virtual void AddTask(std::shared_ptr<ITask> task) = 0;
  virtual void RemoveTask(const std::shared_ptr<ITask>& task) = 0;
  virtual void SetStepPreStartCallback(TaskPreStartStepEvent<void>::EventHandlerType callback) = 0;
  virtual void SetStepCallback(TaskEndEventInternal::EventHandlerType callback) = 0;
  virtual void SetStepCallbackInternal(TaskEndEventInternal::EventHandlerType callback) = 0;
};

// The error a task records when it fails with a message.
class TaskException : public std::runtime_error {
 public:
  TaskException(const std::string& message, std::exception_ptr inner)
      : std::runtime_error(message), m_inner(std::move(inner)) {}
  const std::exception_ptr& Inner() const { return m_inner; }

 private:
  std::exception_ptr m_inner;
};

// Class-wide task settings.
struct TaskDefault {
  // Makes the proxy for tasks that have none; unset means the default proxy.
  static inline std::function<std::shared_ptr<ITaskProxy>()> DefaultProxy;
  static inline bool ENABLE_TIME_TRACE = false;
};

}  // namespace ashvale
