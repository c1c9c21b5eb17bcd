#pragma once

#include <memory>
#include <vector>

#include "board/FogServices.h"

namespace ashvale {

// The fog's view of the game: the current level's fog goals, the fog's sounds and the tutorial
// switch. The premium land dialog, the fog goal panel, the premium purchase flags and the fog
// analytics keep the defaults (no dialog, nothing bought, no event) until the shop and the
// in-level dialogs answer them.
class GameFogServices : public FogServices {
 public:
  std::vector<std::shared_ptr<FogGoal>> FogGoals() const override;
  void PlaySound(FogSoundId sound, const platform::Vector3& position) override;
  bool TutorialOn() const override;
};

}  // namespace ashvale
