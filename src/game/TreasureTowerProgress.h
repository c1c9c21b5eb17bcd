#pragma once

namespace ashvale {

// The player's progress in the game root's treasure tower, as the game asks for it: its reload once a
// cloud save was installed, and whether the player has unlocked it (its tokens may then drop from
// loot tables). The root's tower implements it beside ITreasureTowerManager.
class ITreasureTowerProgress {
 public:
  virtual ~ITreasureTowerProgress() = default;
  virtual void ReloadFromSave() = 0;
  virtual bool IsFeatureUnlocked() const = 0;
};

}  // namespace ashvale
