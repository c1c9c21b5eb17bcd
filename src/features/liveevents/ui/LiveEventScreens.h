#pragma once

#include <optional>

#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/ui/EventScreenServices.h"
#include "game/PlayedBoard.h"

namespace platform {
class Engine;
}

namespace ashvale {

class GameContext;

// The live event's screens in the running game: the templates of the event bar and of the live
// event dialog (with its disc and divider), the event manager's count-up reaching the bar, and the
// level HUD's refresh of the bar from the saved progress.
class LiveEventScreens {
 public:
  // After LiveEventsInstall::Install (it completes the manager's services). The event entry,
  // portal, beacon and den dialogs keep the screens' services given; the end-of-event offers place
  // their grants on the board given.
  static void Install(platform::Engine& engine, const EventScreens& screens, PlayedBoard board);
  // The level HUD's refresh of the bar among the context's live-event hooks (after
  // LiveEventsInstall::InstallHooks, whose refresh it replaces).
  static void InstallHooks(GameContext& context);
  static void RegisterTemplates(platform::Engine& engine, const EventScreens& screens);
  // With a set of no answers of the features above (each screen's own defaults).
  static void RegisterTemplates(platform::Engine& engine);
  // The bar (when it exists) is built for and shows the event's saved points; the manager's
  // RefreshEventUI calls it through its services.
  static void ShowPoints(std::int32_t points);
  // Indicators per variant of the bar's template.
  static constexpr int kIndicatorCount = 8;
};

}  // namespace ashvale
