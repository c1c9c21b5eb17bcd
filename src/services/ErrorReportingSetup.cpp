/*
 * Start-up wiring for error reports: one function hands the facade closures that forward to the
 * crash reporter adapter and analytics, the other starts the reporter with a configured key. The
 * closures capture nothing, so each call works on the settings in place at that moment. A missing
 * key is itself reported through the facade.
 */
#include "services/ErrorReportingSetup.h"

#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/SettingsFile.h"
#include "core/ErrorReporting.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

void InstallErrorReportingBackend(CrashReporterAdapter::PartnerIdSource partnerId,
                                  CrashReporterAdapter::UserIdSource userId) {
  // Both id sources are set before the backend goes in, so the first report it forwards already
  // finds them.
  CrashReporterAdapter::SetPartnerIdSource(std::move(partnerId));
  CrashReporterAdapter::SetUserIdSource(std::move(userId));

  ErrorReportingBackend backend;
  // Read on each call, not captured, so a changed switch counts without a new install.
  backend.isReportingEnabled = [] { return AshvaleAppConfig::Settings().CrashlyticsConfig.EnableCustomReporting; };
  backend.notifyCrashReporter = [](const std::string& message, const ErrorKeys* keys) {
    CrashReporterAdapter::NotifyPlainException(message, keys);
  };
  backend.logErrorToAnalytics = [](const std::string& name, const std::string& message, const std::string& tag,
                                   const ErrorKeys* keys) {
    QVAnalyticsHelper::SendErrorEvent(name, message, tag, keys);
  };
  backend.leaveBreadcrumb = [](const std::string& message) { CrashReporterAdapter::LeaveBreadcrumb(message); };
  ErrorReporting::InstallBackend(std::move(backend));
  ErrorReporting::InstallExceptionNotifier(
      [](const std::exception& error) { CrashReporterAdapter::NotifyException(error); });
}

bool InitialiseCrashReporter(const SettingsFile& buildSettings) {
  const std::optional<std::string> apiKey = buildSettings.GetString(kCrashReporterApiKeySetting);
  // An absent setting and an empty text end the same way; the first test also guards the
  // dereference.
  if (!apiKey || apiKey->empty()) {
    ErrorReporting::RecordException("CrashReporterKeyMissing", "Setting \"" + std::string(kCrashReporterApiKeySetting) +
                                                                   "\" is missing, empty or not a text; the crash "
                                                                   "reporter is not started");
    return false;
  }
  CrashReporterAdapter::Initialise(*apiKey);
  return true;
}

}  // namespace ashvale
