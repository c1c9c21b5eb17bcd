/*
 * Picks the support tools' entries out of the loaded settings; an entry that is absent or not a
 * text becomes empty, so callers cannot tell the two apart.
 */
#include "app/SupportSettings.h"

#include <string>

namespace ashvale {
namespace {

std::string Read(const SettingsFile& settings, const char* pointer) {
  return settings.GetString(pointer).value_or("");
}

}  // namespace

HelpDeskSettings SupportSettings::HelpDesk(const SettingsFile& settings) {
  return {Read(settings, "/helpDesk/appId"), Read(settings, "/helpDesk/apiKey"),
          Read(settings, "/helpDesk/domainName")};
}

IssueReporterSettings SupportSettings::IssueTracker(const SettingsFile& settings) {
  // All three file values are in place before WithEnvironment is called on them.
  const IssueReporterSettings fromFile{Read(settings, "/issueTracker/baseUrl"),
                                       Read(settings, "/issueTracker/username"),
                                       Read(settings, "/issueTracker/password")};
  return fromFile.WithEnvironment();
}

}  // namespace ashvale
