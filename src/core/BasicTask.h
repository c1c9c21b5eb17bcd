#pragma once

#include <any>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>

#include "core/QVError.h"
#include "core/ReflectionUtils.h"
#include "core/TaskInterfaces.h"
#include "core/TaskProxies.h"
#include "platform/async/TaskExceptions.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// The base of every task. A subclass supplies HandleExecute, a routine that ends the task with
// FinishTask (a result) or FailTask (an error). Ending takes effect once, and only while the task
// runs; it calls the internal end listeners, the public end listeners and the progress listeners
// (with 1), in that order, on the thread that ended the task.
template <class T>
class BasicTask : public ITemplateTask<T>, public IPausable, public ICancelable {
 public:
  // ITask
  std::string Name() const override {
    if (!_name.empty()) return _name;
    return ReflectionUtils::ShortName(typeid(*this)) + "_" + ReflectionUtils::ShortName(typeid(T));
  }
  void SetName(std::string name) override { _name = std::move(name); }
  std::shared_ptr<ITaskProxy> Proxy() const override { return m_proxy; }
  void SetProxy(std::shared_ptr<ITaskProxy> proxy) override { m_proxy = std::move(proxy); }
  TaskStatus Status() const override { return m_status.load(); }
  void SetStatus(TaskStatus status) override { m_status.store(status); }
  bool IsCritical() const override { return m_isCritical; }
  void SetIsCritical(bool critical) override { m_isCritical = critical; }

  using ITask::Execute;
  void Execute(std::any clientParams) override {
    if (clientParams.has_value()) ClientParams = std::move(clientParams);
    if (Status() != TaskStatus::Created) return;  // a task runs once
    PreStartCallback.Invoke(*this);
    SetStatus(TaskStatus::Started);
    if (EnableTraceTime || TaskDefault::ENABLE_TIME_TRACE) _startTime = NowMs();
    SetStatus(TaskStatus::Running);
    if (!m_proxy) {
      m_proxy = TaskDefault::DefaultProxy ? TaskDefault::DefaultProxy() : nullptr;
      if (!m_proxy) m_proxy = std::make_shared<DefaultProxy>();
    }
    // The routine holds the task, so a task nobody else holds still runs to its end.
    std::shared_ptr<ITask> self = this->weak_from_this().lock();
    m_proxy->Execute([self, this]() {
      TaskRoutine routine = HandleExecute();
      routine.SetAnchor(self);
      return routine;
    });
  }
  void SetEndCallbackInternal(TaskEndEventInternal::EventHandlerType callback) override {
    EndCallbackInternal.AddListener(callback);
  }
  void SetProgressCallback(TaskProgressEvent::EventHandlerType callback) override {
    ProgressCallback.AddListener(callback);
  }
  bool IsSuccess() const override { return Status() == TaskStatus::Finished; }
  bool IsRunning() const override {
    const TaskStatus s = Status();
    return s == TaskStatus::Running || s == TaskStatus::Resumed;
  }
  bool IsCompleted() const override {
    const TaskStatus s = Status();
    return s == TaskStatus::Finished || s == TaskStatus::Error || s == TaskStatus::Canceled;
  }
  bool HasError() const override { return Status() == TaskStatus::Error; }

  // ITemplateTask
  const T& GetResult() const override { return Result; }
  void SetPreStartCallback(typename TaskPreStartEvent<T>::EventHandlerType callback) override {
    PreStartCallback.AddListener(callback);
  }
  void SetEndCallback(typename TaskEndEvent<T>::EventHandlerType callback) override {
    EndCallback.AddListener(callback);
  }

  // IPausable, ICancelable: only a running task pauses or is canceled, only a paused one resumes.
  void Pause() override {
    if (!Transition(TaskStatus::Paused, [this] { return IsRunning(); })) return;
    OnPaused();
  }
  void Resume() override {
    if (!Transition(TaskStatus::Resumed, [this] { return Status() == TaskStatus::Paused; })) return;
    OnResumed();
  }
  void Cancel() override {
    if (!Transition(TaskStatus::Canceled, [this] { return IsRunning(); })) return;
    OnCanceled();
    EndTask();
  }

  const std::exception_ptr& Error() const { return m_error; }
  const std::any& GetClientParams() const { return ClientParams; }
  // Milliseconds since the task started, when time tracing was on.
  std::int64_t ElapsedTime() const { return NowMs() - _startTime; }

  bool EnableTraceTime = false;
  bool EnableLogs = false;

 protected:
  BasicTask() = default;

  virtual TaskRoutine HandleExecute() = 0;

  void SendProgress(float progress) { ProgressCallback.Invoke(*this, progress); }

  virtual void FinishTask(T result) {
    if (!Transition(
            TaskStatus::Finished, [this] { return IsRunning(); }, [&] { Result = std::move(result); }))
      return;
    EndTask();
  }

  // A failure with a message (and the exception behind it); logged only with EnableLogs.
  void FailTask(const std::string& message, std::exception_ptr inner = nullptr) {
    const auto error = std::make_exception_ptr(TaskException(message, inner));
    if (!Transition(
            TaskStatus::Error, [this] { return IsRunning(); }, [&] { m_error = error; }))
      return;
    if (EnableLogs) LogFailure(message, inner);
    EndTask();
  }
  // A failure with an exception; always logged with the exception's full text.
  void FailTask(std::exception_ptr exception) {
    const std::string message = exception ? ExceptionText(exception) : std::string();
    if (!exception) exception = std::make_exception_ptr(TaskException(message, nullptr));
    if (!Transition(
            TaskStatus::Error, [this] { return IsRunning(); }, [&] { m_error = exception; }))
      return;
    LogFailure(message, nullptr);
    EndTask();
  }

  virtual void OnPaused() {}
  virtual void OnResumed() {}
  virtual void OnCanceled() {}

  std::any ClientParams;
  TaskPreStartEvent<T> PreStartCallback;
  TaskEndEvent<T> EndCallback;
  TaskEndEventInternal EndCallbackInternal;
  TaskProgressEvent ProgressCallback;
  T Result{};

 private:
  static std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  template <class Allowed, class Store = void (*)()>
  bool Transition(
      TaskStatus to, Allowed allowed, Store store = [] {}) {
    std::lock_guard lock(m_transitionLock);
    if (!allowed()) return false;
    store();
    SetStatus(to);
    return true;
  }

  void EndTask() {
    EndCallbackInternal.Invoke(*this, std::any(Result), m_error, ClientParams);
    EndCallback.Invoke(*this, Result, m_error, ClientParams);
    ProgressCallback.Invoke(*this, 1.0f);
  }

  void LogFailure(const std::string& message, const std::exception_ptr& inner) const {
    std::string full = "Task failed name : " + Name() + " , with error " + message;
    if (inner) full += " and sub message" + platform::ExceptionMessage(inner);
    if (m_isCritical) {
      platform::EngineLog::LogError(full);
    } else {
      platform::EngineLog::LogWarning(inner ? full : message);
    }
  }

  std::int64_t _startTime = 0;
  std::string _name;
  std::atomic<TaskStatus> m_status{TaskStatus::Created};
  std::exception_ptr m_error;
  std::shared_ptr<ITaskProxy> m_proxy;
  bool m_isCritical = false;
  std::mutex m_transitionLock;
};

}  // namespace ashvale
