#pragma once

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace platform {

// An axis-aligned box in world units, kept as its centre and half-size (extents).
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  void SetMinMax(const Vector3& lo, const Vector3& hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }

  // Grows the box to take in the point / the other box.
  void Encapsulate(const Vector3& point) {
    const Vector3 lo = min();
    const Vector3 hi = max();
    SetMinMax({std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)},
              {std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)});
  }
  void Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
  }
  // Ends included.
  constexpr bool Contains(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return lo.x <= point.x && point.x <= hi.x && lo.y <= point.y && point.y <= hi.y && lo.z <= point.z &&
           point.z <= hi.z;
  }

  constexpr bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }

  // The world box of a box given in an object's own space: moved by the position and scaled by the
  // scale (rotation, carried for presentation only, is not applied).
  static Bounds FromLocal(const Bounds& local, const Vector3& position, const Vector3& scale) {
    Bounds world;
    world.center = position + local.center.Scaled(scale);
    const Vector3 e = local.extents.Scaled(scale);
    world.extents = {std::fabs(e.x), std::fabs(e.y), std::fabs(e.z)};
    return world;
  }
};

}  // namespace platform
