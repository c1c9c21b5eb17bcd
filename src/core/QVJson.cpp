/*
 * Turns a caught JSON failure into a JsonValueError and records it.
 */
#include "core/QVJson.h"

#include "core/ErrorReporting.h"

namespace ashvale {

void QVJson::ReportFailure(const std::exception& error) {
  ErrorReporting::RecordException(JsonValueError(JsonFailureText(error)));
}

}  // namespace ashvale
