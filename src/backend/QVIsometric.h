#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace ashvale {

// The linear map from cell coordinates to world positions of a camp map.
class QVIsometric {
 public:
  QVIsometric(float a, float b, float c, float d) : A(a), B(b), C(c), D(d) {}

  platform::Vector2 GetPosition2D(platform::Vector2 v) const { return {v.x * A + v.y * B, v.x * C + v.y * D}; }
  // The depth coordinate equals the vertical one, so lower cells draw in front.
  platform::Vector3 GetPosition3D(platform::Vector2 v) const {
    const platform::Vector2 p = GetPosition2D(v);
    return {p.x, p.y, p.y};
  }
  std::string ToString() const;

  const float A;
  const float B;
  const float C;
  const float D;
};

}  // namespace ashvale
