#pragma once

#include <functional>
#include <optional>

#include "game/notifications/NotificationSources.h"

namespace ashvale {

class DrawnObject;
class GameRoot;
class Level;

// What the game root asks of the feature beacons, which live in a feature library above the game.
// Each hook does nothing until the beacons install it:
// - campLoaded: the home camp has finished loading (the beacons of the camp are placed);
// - tapped: a beacon's board object was tapped (its custom tap call);
// - reloadFromSave: a cloud save was installed (the beacon missions read their file again);
// - attach: a game root was created (the beacons listen to its experiment updates).
struct FeatureBeaconHooks {
  std::function<void(Level& camp)> campLoaded;
  std::function<void(DrawnObject& object)> tapped;
  std::function<void()> reloadFromSave;
  std::function<void(GameRoot& root)> attach;
  // The grinding beacon's discard stamps while the progress options are on; empty or none: no
  // reminder.
  std::function<std::optional<GrindingBeaconState>()> grindingBeaconNotificationState;
};

}  // namespace ashvale
