#pragma once

#include <functional>
#include <optional>

#include "game/notifications/NotificationSources.h"

namespace ashvale {

// The game root's view of the den chest, which lives in a feature library above the game: its
// load step's start (the event manager and its configuration). Empty: the step only logs that the
// den chest is not in this build.
struct DenChestHooks {
  std::function<void()> init;
  // The event the player takes part in, for its reminder; empty or none: no reminder.
  std::function<std::optional<DenChestState>()> notificationState;
};

}  // namespace ashvale
