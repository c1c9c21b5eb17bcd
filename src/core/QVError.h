#pragma once

#include <exception>
#include <optional>
#include <string>

namespace ashvale {

// The framework's error record: a numeric code (6040xxxx for the framework's own), a sub-code, the
// message, an optional detail and the exception that caused it.
struct QVError {
  int ErrorCode = 0;
  int SubErrorCode = 0;
  std::string ErrorMessage;
  std::optional<std::string> DetailMessage;
  std::exception_ptr RootException;

  // The JSON object of the five properties (the root exception as its text form, or null).
  std::string ToString() const;
};

class QVErrorExtensions {
 public:
  static QVError Clone(const QVError& error) { return error; }
};

// "<type full name>: <message>" of the exception held, "null" for none.
std::string ExceptionText(const std::exception_ptr& error);

}  // namespace ashvale
