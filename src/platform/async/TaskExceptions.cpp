/*
 * Builds the messages of the task exception types and turns exception pointers into text. An
 * aggregate's message is joined once, at construction, from the text of each inner exception.
 */
#include "platform/async/TaskExceptions.h"

#include <utility>

namespace platform {
namespace {

// Errors with messages "a" and "b" give "One or more errors occurred. (a) (b)"; an empty list
// gives just the first sentence.
std::string JoinMessages(const std::vector<std::exception_ptr>& errors) {
  std::string text = "One or more errors occurred.";
  for (const std::exception_ptr& error : errors) {
    text += " (";
    text += ExceptionMessage(error);
    text += ")";
  }
  return text;
}

}  // namespace

OperationCanceledException::OperationCanceledException() : std::runtime_error("The operation was canceled.") {}

OperationCanceledException::OperationCanceledException(const std::string& message) : std::runtime_error(message) {}

TaskCanceledException::TaskCanceledException() : OperationCanceledException("A task was canceled.") {}

// The base class is initialized first, so the messages are read before the vector is moved into
// the member.
AggregateException::AggregateException(std::vector<std::exception_ptr> innerExceptions)
    : std::runtime_error(JoinMessages(innerExceptions)), m_innerExceptions(std::move(innerExceptions)) {}

std::string ExceptionMessage(const std::exception_ptr& error) {
  // Rethrowing a null exception_ptr is undefined behavior, so null is answered first.
  if (!error) return "no exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

namespace detail {

std::exception_ptr MissingExceptionError(const char* where) {
  return std::make_exception_ptr(std::invalid_argument(std::string(where) + " without an exception"));
}

}  // namespace detail

}  // namespace platform
