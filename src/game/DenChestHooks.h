#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/notifications/NotificationSources.h"

namespace ashvale {

class DrawnObject;

// The game root's view of the den chest, which lives in a feature library above the game: its
// load step's start (the event manager and its configuration). Empty: the step only logs that the
// den chest is not in this build.
struct DenChestHooks {
  std::function<void()> init;
  // The event the player takes part in, for its reminder; empty or none: no reminder.
  std::function<std::optional<DenChestState>()> notificationState;
  // The chest's tap: its rewards can be shown (the reward system's contents and the set-up data are
  // there), and the reward dialog of the tapped chest. Empty: not ready, the tap shows the error.
  std::function<bool()> rewardReady;
  std::function<void(DrawnObject& chest)> showReward;
  // A den chest tip shows as a dialog that is not full-screen; empty: no tip is one.
  std::function<bool(const std::string& tipId)> isTutorialTip;
};

}  // namespace ashvale
