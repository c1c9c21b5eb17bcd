#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Raised to stop work whose cancellation was requested. Thrown inside a task body, a continuation
// or a task coroutine, it ends that task as Canceled instead of Faulted.
class OperationCanceledException : public std::runtime_error {
 public:
  OperationCanceledException();
  explicit OperationCanceledException(const std::string& message);
};

// What waiting on or awaiting a canceled task raises.
class TaskCanceledException : public OperationCanceledException {
 public:
  TaskCanceledException();
};

// The failures of a faulted task, in the order they were recorded. what() joins the messages of
// all of them, so one log entry shows every failure.
class AggregateException : public std::runtime_error {
 public:
  explicit AggregateException(std::vector<std::exception_ptr> innerExceptions);

  const std::vector<std::exception_ptr>& InnerExceptions() const { return m_innerExceptions; }

 private:
  std::vector<std::exception_ptr> m_innerExceptions;
};

// The message of an exception held by pointer: what() for standard exceptions, a fixed text otherwise.
std::string ExceptionMessage(const std::exception_ptr& error);

namespace detail {
// A rethrowable stand-in for a missing exception, so failure handlers never receive a null pointer.
std::exception_ptr MissingExceptionError(const char* where);
}  // namespace detail

}  // namespace platform
