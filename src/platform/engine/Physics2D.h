#pragma once

#include <vector>

#include "platform/engine/Collider2D.h"
#include "platform/engine/Math.h"

namespace platform {

class Engine;

// Point queries over the enabled 2D colliders on active objects of the running engine (objects
// being destroyed are left out). Hits come nearest first: in increasing world z of the collider's
// object (the camera looks towards +z), ties in the order the objects were created.
class Physics2D {
 public:
  static std::vector<Collider2D*> OverlapPointAll(const Vector2& point);
  static std::vector<Collider2D*> OverlapPointAll(Engine& engine, const Vector2& point);
  // The first hit, or none.
  static Collider2D* OverlapPoint(const Vector2& point);
};

}  // namespace platform
