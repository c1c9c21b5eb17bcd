/*
 * Places box and circle shapes in the world and answers point tests and enclosing boxes for them.
 * Each shape takes its centre and scale from the same two base methods for both answers, so hits
 * and bounds follow the object together.
 */
#include "platform/engine/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace platform {

Vector2 Collider2D::WorldScale() const {
  const Vector3 scale = transform().lossyScale();
  // Made positive so that a mirrored object keeps a positive size.
  return {std::fabs(scale.x), std::fabs(scale.y)};
}

Vector2 Collider2D::WorldCenter() const {
  const Vector3 position = transform().position();
  const Vector3 scale = transform().lossyScale();
  // The signed scale is used here: an offset of 1 at scale -2 moves the centre by -2, mirroring it
  // with the object.
  return {position.x + m_offset.x * scale.x, position.y + m_offset.y * scale.y};
}

bool BoxCollider2D::OverlapPoint(const Vector2& point) const {
  const Vector2 center = WorldCenter();
  const Vector2 scale = WorldScale();
  const float halfWidth = std::fabs(m_size.x) * scale.x * 0.5f;
  const float halfHeight = std::fabs(m_size.y) * scale.y * 0.5f;
  return std::fabs(point.x - center.x) <= halfWidth && std::fabs(point.y - center.y) <= halfHeight;
}

Bounds BoxCollider2D::bounds() const {
  const Vector2 center = WorldCenter();
  const Vector2 scale = WorldScale();
  // Bounds takes the full size and halves it itself, so no half-sizes are passed.
  return Bounds({center.x, center.y, transform().position().z},
                {std::fabs(m_size.x) * scale.x, std::fabs(m_size.y) * scale.y, 0.0f});
}

std::unique_ptr<Component> BoxCollider2D::CloneComponent() const {
  auto copy = std::make_unique<BoxCollider2D>();
  CopyColliderStateTo(*copy);
  copy->m_size = m_size;
  return copy;
}

float CircleCollider2D::WorldRadius() const {
  const Vector2 scale = WorldScale();
  // The shape stays a circle under uneven scale: radius 0.5 at scale (2, 3) becomes 1.5.
  return std::fabs(m_radius) * std::max(scale.x, scale.y);
}

bool CircleCollider2D::OverlapPoint(const Vector2& point) const {
  const Vector2 center = WorldCenter();
  const float r = WorldRadius();
  const float dx = point.x - center.x;
  const float dy = point.y - center.y;
  // Comparing squares avoids a square root; a point on the rim counts as inside.
  return dx * dx + dy * dy <= r * r;
}

Bounds CircleCollider2D::bounds() const {
  const Vector2 center = WorldCenter();
  const float diameter = WorldRadius() * 2.0f;
  return Bounds({center.x, center.y, transform().position().z}, {diameter, diameter, 0.0f});
}

std::unique_ptr<Component> CircleCollider2D::CloneComponent() const {
  auto copy = std::make_unique<CircleCollider2D>();
  CopyColliderStateTo(*copy);
  copy->m_radius = m_radius;
  return copy;
}

}  // namespace platform
