#include "net/IssueReporterSettings.h"

#include <cstdlib>

namespace ashvale {
namespace {

void Override(const char* variable, std::string& field) {
  const char* value = std::getenv(variable);
  if (value && *value) field = value;
}

}  // namespace

IssueReporterSettings IssueReporterSettings::WithEnvironment() const {
  IssueReporterSettings settings = *this;
  Override(kBaseUrlVariable, settings.baseUrl);
  Override(kUsernameVariable, settings.username);
  Override(kPasswordVariable, settings.password);
  while (!settings.baseUrl.empty() && settings.baseUrl.back() == '/') settings.baseUrl.pop_back();
  return settings;
}

}  // namespace ashvale
