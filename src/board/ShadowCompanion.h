#pragma once

#include "core/ShadowCompanionBase.h"

namespace ashvale {

// Sits on a board object's shadow sprite; icons and book views switch shadows off through it
// (BoardSceneUtils::RemoveShadows).
class ShadowCompanion : public ShadowCompanionBase {
 public:
  ShadowCompanion() : ShadowCompanionBase(platform::Ticks::None) {}

  void TurnOffShadow() override;
  void TurnOnShadow();
};

}  // namespace ashvale
