#pragma once

#include <exception>
#include <string>
#include <utility>

#include "core/QVError.h"

namespace ashvale {

// The framework's exception: one QVError whose message is the exception's message.
class QVException : public std::exception {
 public:
  // Copies the error; the message is its ErrorMessage.
  explicit QVException(const QVError& error) : m_error(error) {}
  // The error {code, sub-code 0, message, no detail, the root exception}.
  QVException(int code, std::string message, std::exception_ptr rootException = nullptr) {
    m_error.ErrorCode = code;
    m_error.ErrorMessage = std::move(message);
    m_error.RootException = std::move(rootException);
  }

  const char* what() const noexcept override { return m_error.ErrorMessage.c_str(); }
  int ErrorCode() const { return m_error.ErrorCode; }
  const std::exception_ptr& RootException() const { return m_error.RootException; }
  const QVError& Error() const { return m_error; }

 private:
  QVError m_error;
};

}  // namespace ashvale
