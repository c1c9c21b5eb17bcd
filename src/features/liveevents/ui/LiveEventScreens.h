#pragma once

#include <optional>

#include "features/liveevents/QVEventDefinition.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The live event's screens in the running game: the templates of the event bar and of the live
// event dialog (with its disc and divider), the event manager's count-up reaching the bar, and the
// level HUD's refresh of the bar from the saved progress.
class LiveEventScreens {
 public:
  // After LiveEventsInstall::Install (it completes the manager's services).
  static void Install(platform::Engine& engine);
  static void RegisterTemplates(platform::Engine& engine);
  // The bar (when it exists and the current event has a save record) is built for and shows the
  // saved points: the progress given, or that of the current event's points.
  static void RefreshEventUI(std::optional<QVEventProgress> progress = std::nullopt);
  // Indicators per variant of the bar's template.
  static constexpr int kIndicatorCount = 8;
};

}  // namespace ashvale
