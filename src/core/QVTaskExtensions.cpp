/*
 * Writes task failures out as a recorded exception, an error line or an engine exception entry,
 * for the templates that watch the tasks.
 */
#include "core/QVTaskExtensions.h"

#include <string>

#include "core/ErrorReporting.h"

namespace ashvale {

void QVTaskExtensions::RecordAsyncException(const std::exception_ptr& error) {
  ErrorReporting::RecordException("QVAsyncException", ExceptionText(error));
}

void QVTaskExtensions::LogCaught(const std::exception_ptr& error) {
  platform::EngineLog::LogError("[QVTaskExtensions] Caught exception: " + ExceptionText(error));
}

void QVTaskExtensions::ReportUnhandled(const std::exception_ptr& error) {
  // The engine's entry for an exception nobody handled.
  try {
    // An exception_ptr can't be inspected directly, so it is rethrown to tell standard exceptions
    // from others.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    platform::EngineLog::LogException(e);
  } catch (...) {
    platform::EngineLog::LogException("unknown", "non-standard exception in a fire-and-forget task");
  }
}

}  // namespace ashvale
