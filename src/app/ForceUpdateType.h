#pragma once

#include <string_view>

#include "app/AshvaleAppConfig.h"

namespace ashvale {

// What the force-update check asks for (flags).
enum class ForceUpdateType : int { NONE = 0, Blocking = 1, Show = 2 };

constexpr ForceUpdateType operator|(ForceUpdateType a, ForceUpdateType b) {
  return static_cast<ForceUpdateType>(static_cast<int>(a) | static_cast<int>(b));
}

class ForceUpdateTypeUtility {
 public:
  static constexpr bool HasFlagFast(ForceUpdateType value, ForceUpdateType flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
  }
};

// The force-update check of the game-data load's finalisation.
class ForceUpdateCheck {
 public:
  // NONE unless the settings turn force update on; then Show when the settings' Version is above
  // the running app version and Blocking when BlockingForceUpdateVersion is. A version text that is
  // not a version number is reported and sets no flag, so a bad remote value never stops start-up.
  static ForceUpdateType ShouldShowForceUpdate(const AshvaleAppConfig::GameSettingsExperiment& settings,
                                               std::string_view runningVersion);
  // With the current application settings and the running app's version.
  static ForceUpdateType ShouldShowForceUpdate();
};

}  // namespace ashvale
