#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "HostAnalyticsCapture.h"

namespace ashvale::host_tests {

// The analytics events of a run's log text (its "Analytics: <name> <json>" lines), in order; with a
// name, only the events of that name.
inline std::vector<AnalyticsEvent> LoggedAnalytics(const std::string& log, const std::string& name = {}) {
  std::vector<AnalyticsEvent> events;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t at = line.find("Analytics: ");
    if (at == std::string::npos) continue;
    std::optional<AnalyticsEvent> event = HostAnalyticsCapture::Parse(std::string_view(line).substr(at));
    if (event && (name.empty() || event->name == name)) events.push_back(std::move(*event));
  }
  return events;
}

}  // namespace ashvale::host_tests
