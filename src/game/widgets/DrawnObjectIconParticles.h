#pragma once

#include "platform/engine/GameObject.h"

namespace ashvale {

// The particle systems under an icon follow its size: start size and speed, shape length, velocity
// over lifetime and gravity are multiplied by the factor, except in effects that scale with the
// whole hierarchy (the icons of both widget generations).
class DrawnObjectIconParticles {
 public:
  static void Scale(platform::GameObject& under, float factor, platform::IncludeInactive inactive);
};

}  // namespace ashvale
