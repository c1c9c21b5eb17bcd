#pragma once

#include "app/SettingsFile.h"
#include "net/HelpDeskSettings.h"
#include "net/IssueReporterSettings.h"

namespace ashvale {

// The support tools' settings in the build settings file: the help-desk installation
// ("/helpDesk/appId", "/apiKey", "/domainName") and the issue tracker ("/issueTracker/baseUrl",
// "/username", "/password"). Absent values read as empty.
class SupportSettings {
 public:
  static HelpDeskSettings HelpDesk(const SettingsFile& settings);
  // The environment variables of IssueReporterSettings take precedence over the file.
  static IssueReporterSettings IssueTracker(const SettingsFile& settings);
};

}  // namespace ashvale
