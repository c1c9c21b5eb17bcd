#pragma once

#include <any>
#include <functional>

namespace ashvale {

// What the services' start asks of the report manager, which lives in a feature library above the
// game: the report reasons and the report cooldown it puts into the report service's configuration
// context, and its start once the services are ready. Left empty, the service keeps its defaults and
// no manager starts. Set before the services start; main thread only.
struct ReportManagerHooks {
  std::function<std::any()> userReportReasons;
  std::function<std::any()> groupReportReasons;
  std::function<std::any()> messageReportReasons;
  std::function<std::any()> userReportCooldown;
  std::function<void()> init;

  static void Set(ReportManagerHooks hooks);
  static const ReportManagerHooks& Get();
};

}  // namespace ashvale
