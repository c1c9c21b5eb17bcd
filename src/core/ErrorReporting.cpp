#include "core/ErrorReporting.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

struct FacadeState {
  std::mutex mutex;
  ErrorReportingBackend backend;
  std::atomic<bool> didInitTimeout{false};
};

FacadeState& State() {
  static FacadeState state;
  return state;
}

ErrorReportingBackend Backend() {
  std::lock_guard lock(State().mutex);
  return State().backend;
}

}  // namespace

void ErrorReporting::InstallBackend(ErrorReportingBackend backend) {
  std::lock_guard lock(State().mutex);
  State().backend = std::move(backend);
}

void ErrorReporting::ResetBackend() { InstallBackend({}); }

bool ErrorReporting::GateOpen() {
  const auto backend = Backend();
  return backend.isReportingEnabled && backend.isReportingEnabled();
}

void ErrorReporting::RecordException(const std::exception& error) {
  const auto backend = Backend();
  if (!(backend.isReportingEnabled && backend.isReportingEnabled())) return;
  if (backend.notifyCrashReporter) backend.notifyCrashReporter(error.what(), nullptr);
  if (backend.logErrorToAnalytics) backend.logErrorToAnalytics("exception", error.what(), "", nullptr);
}

void ErrorReporting::RecordException(const std::exception& error, bool /*showInGuiManager*/) {
  const auto backend = Backend();
  if (!(backend.isReportingEnabled && backend.isReportingEnabled())) return;
  const std::string message = error.what();
  if (backend.notifyCrashReporter) backend.notifyCrashReporter(message, nullptr);
  if (backend.logErrorToAnalytics) {
    const std::string fullText = platform::ExceptionTypeName(error) + ": " + message;
    backend.logErrorToAnalytics(fullText, message, "", nullptr);
  }
}

void ErrorReporting::RecordException(const std::exception& error, const std::string& message) {
  // Keeps the caller's message: it is written to the error log before the exception is reported.
  if (!message.empty()) platform::EngineLog::LogError(message);
  RecordException(error, false);
}

void ErrorReporting::RecordException(const std::string& exceptionName, const std::string& message,
                                     const ErrorKeys* keys) {
  platform::EngineLog::LogError(message);
  const auto backend = Backend();
  if (!(backend.isReportingEnabled && backend.isReportingEnabled())) return;
  if (backend.notifyCrashReporter) backend.notifyCrashReporter(exceptionName + " -- " + message, keys);
  if (backend.logErrorToAnalytics) backend.logErrorToAnalytics(exceptionName, message, "", nullptr);
}

void ErrorReporting::LogErrorToAnalytics(const std::string& name, const std::string& message, const std::string& tag,
                                         const ErrorKeys* keys) {
  const auto backend = Backend();
  if (backend.logErrorToAnalytics) backend.logErrorToAnalytics(name, message, tag, keys);
}

void ErrorReporting::LeaveBreadcrumb(const std::string& message) {
  const auto backend = Backend();
  if (backend.leaveBreadcrumb) backend.leaveBreadcrumb(message);
}

void ErrorReporting::SetTimeout() { State().didInitTimeout = true; }
bool ErrorReporting::didInitTimeout() { return State().didInitTimeout.load(); }

}  // namespace ashvale
