/*
 * Compares two configured versions with the running one and combines the results into flags.
 */
#include "app/ForceUpdateType.h"

#include "app/ApplicationInfo.h"
#include "core/QVUtils.h"

namespace ashvale {
namespace {

bool IsAbove(std::string_view version, std::string_view runningVersion) {
  const auto order = QVUtils::CompareAppVersions(version, runningVersion, runningVersion);
  // No comparison result counts as not above, and so does an equal version (order 0).
  return order && *order > 0;
}

}  // namespace

ForceUpdateType ForceUpdateCheck::ShouldShowForceUpdate(const AshvaleAppConfig::GameSettingsExperiment& settings,
                                                        std::string_view runningVersion) {
  if (!settings.ForceUpdate) return ForceUpdateType::NONE;
  ForceUpdateType type = ForceUpdateType::NONE;
  if (IsAbove(settings.Version, runningVersion)) type = type | ForceUpdateType::Show;
  // Independent of the Show test: with 1.5 running, Version 1.4 and a blocking version of 1.6 give
  // Blocking without Show.
  if (IsAbove(settings.BlockingForceUpdateVersion, runningVersion)) type = type | ForceUpdateType::Blocking;
  return type;
}

ForceUpdateType ForceUpdateCheck::ShouldShowForceUpdate() {
  return ShouldShowForceUpdate(AshvaleAppConfig::Settings(), ApplicationInfo::Version());
}

}  // namespace ashvale
