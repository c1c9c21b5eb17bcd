#pragma once

#include <memory>
#include <string>

#include "game/notifications/QVNotifications.h"

namespace ashvale {

class GameRoot;
class GameRootLink;

// The game's side of the local notifications: the notifications object of the root, its sources
// read from the live game, and the permission hook of the prompt points.
class GameNotifications {
 public:
  // The activity a tap on a notification opens, under the app's package.
  static constexpr const char* k_mainActivity = ".MainActivity";

  static std::unique_ptr<QVNotifications> Make(const GameRootLink& root);
  // The prompt points' hook ("Level20", ..., "AllDragonsAsleep"); an unknown trigger asks nothing.
  static bool TryAskForPermission(GameRoot* root, const std::string& trigger);
};

}  // namespace ashvale
