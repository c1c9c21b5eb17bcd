#pragma once

#include <string>

namespace ashvale {

class LevelData;

// The level being played as the game's where-queries see it (GamePlace): its id, its row of the
// level table, whether its win rewards are written to file and whether it simulates now. The level
// implements it; the game root hands it out without its callers needing the level itself.
class LevelStatus {
 public:
  // The home camp's level id.
  static constexpr const char* k_homeLevelId = "Level_Home";

  virtual ~LevelStatus() = default;
  virtual const std::string& ID() const = 0;
  virtual LevelData* Data() const = 0;
  virtual bool RewardsSaved() const = 0;
  virtual bool ShouldSimulateLevel() const = 0;
};

}  // namespace ashvale
