#pragma once

#include <array>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace ashvale {

using ErrorKeys = std::map<std::string, std::string>;

// What the reporting facade hands on when its gate is open. Higher layers (crash reporter,
// analytics, settings) install these at start-up; core code only ever calls the facade.
struct ErrorReportingBackend {
  // The gate: true when custom crash reporting is enabled in the current settings.
  std::function<bool()> isReportingEnabled;
  // Crash-reporter notification of a plain exception with a message and an optional "keys" section.
  std::function<void(const std::string& message, const ErrorKeys* keys)> notifyCrashReporter;
  // The analytics error event: name, message, tag (empty: none), keys.
  std::function<void(const std::string& name, const std::string& message, const std::string& tag,
                     const ErrorKeys* keys)>
      logErrorToAnalytics;
  std::function<void(const std::string& message)> leaveBreadcrumb;
};

// The static facade through which every part of the game reports handled failures: the engine's
// error log, the crash reporter and the analytics error event. Safe to call from any thread.
class ErrorReporting {
 public:
  using ReadyCallback = std::function<void(bool ready)>;
  using ExceptionNotifier = std::function<void(const std::exception& error)>;

  // Custom-key name of the parent company's player id.
  static constexpr const char* BXID_ID = "BXID";
  // Frames of these classes are left out of GetStackTrace.
  static constexpr std::array<std::string_view, 3> IgnoreStackTrace = {"ErrorReporting.", "Globals.", "GuiManager."};

  // An exception carrying a stack-trace text of its own.
  class CustomException : public std::runtime_error {
   public:
    CustomException(const std::string& message, std::string stackTrace)
        : std::runtime_error(message), m_stackTrace(std::move(stackTrace)) {}
    const std::string& StackTrace() const { return m_stackTrace; }

   private:
    std::string m_stackTrace;
  };

  static void InstallBackend(ErrorReportingBackend backend);
  // Crash-reporter notification of an exception as it is (its own type and message), used by the
  // one-argument RecordException. Without one, the exception goes out as a plain one with its message.
  static void InstallExceptionNotifier(ExceptionNotifier notifier);
  // Removes the backend and the exception notifier.
  static void ResetBackend();

  // Keeps the interface of a reporter with readiness: no work, and the callback is not called.
  static void Init(const ReadyCallback& onReady);
  static void SetTimeout();
  static bool didInitTimeout();

  // Gate open: the exception itself to the crash reporter, then the analytics error "exception".
  static void RecordException(const std::exception& error);
  // Gate open: a plain exception with the error's message to the crash reporter, then the analytics
  // error named by the error's full text. The flag is not used.
  static void RecordException(const std::exception& error, bool showInGuiManager);
  // The message is written to the error log (when not empty), then the error is reported as above.
  static void RecordException(const std::exception& error, const std::string& message);
  static void RecordException(const std::exception& error, const char* message) {
    RecordException(error, std::string(message ? message : ""));
  }
  // Always writes the message to the error log; gate open: the crash reporter gets
  // exceptionName + " -- " + message with the keys as its "keys" section, and analytics the name and
  // the message (without the keys).
  static void RecordException(const std::string& exceptionName, const std::string& message,
                              const ErrorKeys* keys = nullptr);
  static void RecordException(const std::string& exceptionName, const std::string& message, const ErrorKeys& keys) {
    RecordException(exceptionName, message, &keys);
  }

  static void LogErrorToAnalytics(const std::string& name, const std::string& message, const std::string& tag,
                                  const ErrorKeys* keys);
  static void LeaveBreadcrumb(const std::string& message);

  // Custom keys, log lines and user ids are not forwarded in this edition.
  static void RecordKey(const std::string& keyName, const std::string& keyValue);
  static void RecordLog(const std::string& message);
  static void RecordUserId(const std::string& userId);
  static void SetDeviceInfoKeys();

  // Keeps the parent company's player id (and records it as the custom key "BXID" when not empty).
  static void SetBxid(std::string id);
  static std::string Bxid();

  // The current stack trace without the reporting frames, one frame a line.
  static std::string GetStackTrace();
  // The filtering of GetStackTrace: drops the first two lines, then every line up to the first one
  // that contains none of IgnoreStackTrace; when each line contains one, keeps all from the third.
  static std::string TrimStackTrace(std::string_view stackTrace);

  static void TryErrorToScreen(const std::string& message, const ErrorKeys* keys = nullptr);
  // "[Crashlytics] " + message to the information log, or to the error log.
  static void LogInternal(std::string_view message);
  static void LogInternalError(std::string_view message);
  // The exception to the engine's log as an exception entry.
  static void LogException(const std::exception& error);
};

}  // namespace ashvale
