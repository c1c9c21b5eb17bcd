#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/Math.h"

namespace ashvale {

class GameRoot;

// The game root's view of the cloud isle, which lives in a feature library above the game: the
// start-up step, the per-frame update, the save replaced by a cloud install and whether the feature
// is on (the board's drag over the beacon asks), and where the beacon's lock slot stands.
class ICloudIsleManager {
 public:
  virtual ~ICloudIsleManager() = default;
  virtual void Init() = 0;
  virtual void Update() = 0;
  virtual void ReloadFromSave() = 0;
  virtual bool IsFeatureEnabled() const = 0;
  // The world position of the beacon's lock-item slot, towards which the object mover draws the
  // item marked as the beacon's target; none without a beacon.
  virtual std::optional<platform::Vector3> GetBeaconLockPosition() const { return std::nullopt; }
  // Whether the beacon's daily reset is worth a reminder: the feature is on and set up and the
  // beacon unlocked; none when that cannot be told.
  virtual std::optional<bool> BeaconUnlockedForNotifications() const { return std::nullopt; }
};

// How the game root makes its cloud isle manager; until the feature installs it the root has none
// and the cloud isle's load step only logs that it is not in this build.
struct CloudIsleHooks {
  std::function<std::unique_ptr<ICloudIsleManager>(GameRoot& root)> create;
};

}  // namespace ashvale
