#pragma once

#include <algorithm>
#include <optional>

#include "platform/engine/Math.h"

namespace platform {

class Camera;

// A mapping of the x-y plane made of a scale per axis and an offset, as the UI's placements compose
// (no rotation: the UI is laid out unrotated). Apply(p) = offset + scale * p.
struct UIAffine {
  Vector2 scale{1.0f, 1.0f};
  Vector2 offset;

  Vector2 Apply(const Vector2& p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
  // This mapping after moving by `position` and scaling by `localScale` (a child's local placement).
  UIAffine Then(const Vector2& position, const Vector2& localScale) const {
    return {{scale.x * localScale.x, scale.y * localScale.y}, Apply(position)};
  }
  // First `inner`, then this.
  UIAffine Compose(const UIAffine& inner) const {
    return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, Apply(inner.offset)};
  }
  // The way back; none while a scale is zero (nothing maps onto a point).
  std::optional<UIAffine> Inverse() const {
    if (scale.x == 0.0f || scale.y == 0.0f) return std::nullopt;
    const Vector2 s{1.0f / scale.x, 1.0f / scale.y};
    return UIAffine{s, {-offset.x * s.x, -offset.y * s.y}};
  }
  // The rectangle's image; a negative scale flips it, and the result still starts at its lower left.
  Rect ApplyToRect(const Rect& r) const {
    const Vector2 a = Apply({r.x, r.y});
    const Vector2 b = Apply({r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }

  static UIAffine Translation(const Vector2& offset) { return {{1.0f, 1.0f}, offset}; }
};

// The camera's world-to-screen mapping of the plane it looks at (orthographic cameras map it
// affinely); read from the camera's own conversion, so it follows the camera's placement and viewport.
UIAffine CameraWorldToScreen(const Camera& camera);

// Whether the point lies on or inside the rectangle.
inline bool RectContains(const Rect& r, const Vector2& p) {
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

inline Vector2 RectCenter(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace platform
