#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/notifications/NotificationSources.h"

namespace ashvale {

class GameRoot;

// What the game asks of the daily chests, which live in a feature library above the game (a member
// of the root's feature hooks). Each unset hook answers as a game without the chests.
struct DailyChestsHooks {
  // The root was made: the chests take their services from it.
  std::function<void(GameRoot& root)> attach;
  // The load step of the retention chests: reads the chest cycle.
  std::function<void()> loadDefinitions;
  // The plinth's tap: the chest template to create, or none.
  std::function<std::optional<std::string>()> tryClaim;
  // The chest's unlock and readiness, for its reminder; empty or none: no reminder.
  std::function<std::optional<DailyChestState>()> notificationState;
};

}  // namespace ashvale
