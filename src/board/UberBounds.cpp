/*
 * Recentres a rectangle and tests a transform's x and y against it, ignoring z.
 */
#include "board/UberBounds.h"

#include "platform/engine/Transform.h"

namespace ashvale {

void UberBounds::CenterOn(float x, float y) {
  // Taken first, since both derive from the edges overwritten below.
  const float halfWidth = HalfWidth();
  const float halfHeight = HalfHeight();
  Left = x - halfWidth;
  Right = x + halfWidth;
  Bottom = y - halfHeight;
  Top = y + halfHeight;
}

bool UberBounds::Contains(const platform::Transform& transform) const {
  const platform::Vector3 at = transform.position();
  return ContainsX(at.x) && ContainsY(at.y);
}

}  // namespace ashvale
