#pragma once

#include <optional>

#include "board/ObjectTween.h"
#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class MatchObjectDefinition;

// The idle a board object's template carries, by the kind of object: plants sway, eggs wobble,
// chests and nests twitch now and then, and the other objects on the grid bob gently. Fog drifts,
// switched off in the template until the fog map picks the piece as one of the few it animates.
// Other objects off the grid (orbs, particles, projectiles) and dead plants keep still.
class BoardObjectIdles {
 public:
  struct Idle {
    float animTimePos = 0.0f;
    float tweenPosX = 0.0f;
    float tweenPosY = 0.0f;
    float animTimeRot = 0.0f;
    float tweenRot = 0.0f;
    ObjectTween::LoopType rotLoop = ObjectTween::LoopType::PingPong;
    platform::Vector2 jitterAmount;
    platform::Vector2 jitterDelayRange;
  };

  // The idle of the definition's template, or none.
  static std::optional<Idle> For(const MatchObjectDefinition& definition);
  // Adds the idle component of the definition to a board object's template, when it has one.
  static void AttachTo(platform::GameObject& object, const MatchObjectDefinition& definition);
};

}  // namespace ashvale
