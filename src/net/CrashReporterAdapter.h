#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ErrorReporting.h"

namespace ashvale {

// Starts and configures the crash reporter, keeps the in-house user id on it, and sends it the
// reports of the error facade with the partner id attached.
class CrashReporterAdapter {
 public:
  // The engine preference that mirrors the crash reporter's user id across restarts.
  static constexpr const char* UserIdKey = "crash_reporter_user_id";
  // The user-data entry that carries the partner id on every report.
  static constexpr const char* PartnerIdEntry = "yuvalo_id";
  // The metadata section that holds the keys of a named error.
  static constexpr const char* KeysSection = "keys";
  // Error class of the plain exceptions that named errors are reported as.
  static constexpr const char* PlainExceptionClass = "Exception";

  // The in-house user id, or none while the user service is not registered.
  using UserIdSource = std::function<std::optional<std::string>()>;
  // The player id of the authentication service, read each time a report is built.
  using PartnerIdSource = std::function<std::string()>;

  // Starts the crash reporter with the API key (a build setting), restores the stored user id,
  // configures it and keeps its lifecycle object across scene loads. An empty key leaves the
  // reporter unstarted and writes an error line.
  static void Initialise(std::string_view apiKey);
  // Sets the in-house user id on the crash reporter and stores it; without a user service only an
  // error line is written and the restored id stays.
  static void AssignUserId();
  static void ClearUserIdCache();

  static std::string GetReleaseStage();
  static std::string GetScriptingBackend();
  static std::string GetRuntimeLevel();
  static std::string GetApiCompatibilityLevel();

  // Sources installed by the app level; unset, the user service reads as absent and the partner id
  // as the empty text.
  static void SetUserIdSource(UserIdSource source);
  static void SetPartnerIdSource(PartnerIdSource source);

  // The facade's hand-offs: a plain exception with a message and an optional "keys" section, an
  // exception as it is, and a breadcrumb.
  static void NotifyPlainException(const std::string& message, const ErrorKeys* keys);
  static void NotifyException(const std::exception& error);
  static void LeaveBreadcrumb(const std::string& message);

 private:
  static void Notify(std::string errorClass, std::string message, const ErrorKeys* keys);
};

}  // namespace ashvale
