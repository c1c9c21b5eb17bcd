#pragma once

#include <optional>
#include <string>

#include "net/CrashReporterAdapter.h"

namespace ashvale {

class SettingsFile;

// Setting path of the crash reporter's API key in the build settings.
inline constexpr const char* kCrashReporterApiKeySetting = "/crashReporter/apiKey";

// Connects the error facade to the crash reporter and analytics: the gate is EnableCustomReporting
// of the current application settings, named errors and exceptions go to the crash reporter with
// the partner id, error events to QVAnalyticsHelper, breadcrumbs to the crash reporter.
// partnerId answers the authentication service's player id (the empty text until it exists);
// userId the in-house user id (none until the user service is registered).
void InstallErrorReportingBackend(CrashReporterAdapter::PartnerIdSource partnerId = nullptr,
                                  CrashReporterAdapter::UserIdSource userId = nullptr);

// Starts the crash reporter with the API key of the build settings; a missing key is reported by
// its setting path and the reporter stays unstarted (false).
bool InitialiseCrashReporter(const SettingsFile& buildSettings);

}  // namespace ashvale
