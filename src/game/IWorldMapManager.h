#pragma once

namespace platform {
class BoxCollider2D;
}

namespace ashvale {

// A map scene's manager as the camera sees it: the collider whose bounds the view stays inside
// while that scene is current.
class IWorldMapManager {
 public:
  virtual ~IWorldMapManager() = default;
  virtual platform::BoxCollider2D* GetBoundsCollider() const = 0;
};

}  // namespace ashvale
