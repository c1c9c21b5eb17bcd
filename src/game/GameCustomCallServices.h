#pragma once

#include <string>

#include "board/CustomCallServices.h"

namespace ashvale {

// What the custom tap, creation and destruction calls ask of the game root: its state, the current
// level, the save after a paid grant, fireworks and the dens switch. The features not in the game
// yet keep the defaults of CustomCallServices.
class GameCustomCallServices : public CustomCallServices {
 public:
  bool InLevelState() const override;
  std::string CurrentLevelId() const override;
  void SaveAfterGrant() override;
  void PlayFireworksAt(int count, const platform::Vector3& position) override;
  bool DensFeatureEnabled() const override;
};

}  // namespace ashvale
