#pragma once

#include <exception>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ashvale {

using ErrorKeys = std::map<std::string, std::string>;

// What the reporting facade hands on when its gate is open. Higher layers (crash reporter,
// analytics, settings) install these at start-up; core code only ever calls the facade.
struct ErrorReportingBackend {
  // The gate: true when custom crash reporting is enabled in the current settings.
  std::function<bool()> isReportingEnabled;
  // Crash-reporter notification of a plain exception with a message and an optional "keys" section.
  std::function<void(const std::string& message, const ErrorKeys* keys)> notifyCrashReporter;
  // The analytics error event: name, message, tag, keys.
  std::function<void(const std::string& name, const std::string& message, const std::string& tag,
                     const ErrorKeys* keys)>
      logErrorToAnalytics;
  std::function<void(const std::string& message)> leaveBreadcrumb;
};

// The static facade through which every part of the game reports handled failures.
class ErrorReporting {
 public:
  static void InstallBackend(ErrorReportingBackend backend);
  static void ResetBackend();

  static void RecordException(const std::exception& error);
  static void RecordException(const std::exception& error, bool showInGuiManager);
  static void RecordException(const std::exception& error, const std::string& message);
  static void RecordException(const std::string& exceptionName, const std::string& message,
                              const ErrorKeys* keys = nullptr);
  static void RecordException(const std::string& exceptionName, const std::string& message, const ErrorKeys& keys) {
    RecordException(exceptionName, message, &keys);
  }

  static void LogErrorToAnalytics(const std::string& name, const std::string& message, const std::string& tag,
                                  const ErrorKeys* keys);
  static void LeaveBreadcrumb(const std::string& message);

  static void SetTimeout();
  static bool didInitTimeout();

 private:
  static bool GateOpen();
};

}  // namespace ashvale
