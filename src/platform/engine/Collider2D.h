#pragma once

#include <memory>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// A 2D collision shape in the object's x-y plane, placed by the object's world position and scale
// (rotation is not applied). Point queries go through Physics2D.
class Collider2D : public Component {
 public:
  Vector2 offset() const { return m_offset; }
  void SetOffset(const Vector2& offset) { m_offset = offset; }

  // Whether the world point lies on or inside the shape.
  virtual bool OverlapPoint(const Vector2& point) const = 0;
  // The world box around the shape (z: the object's world z, no depth).
  virtual Bounds bounds() const = 0;

 protected:
  Collider2D() : Component(Ticks::None) {}
  Vector2 WorldCenter() const;
  Vector2 WorldScale() const;
  void CopyColliderStateTo(Collider2D& copy) const { copy.m_offset = m_offset; }

 private:
  Vector2 m_offset;
};

// A rectangle of the given size (before scale) around the offset.
class BoxCollider2D final : public Collider2D {
 public:
  BoxCollider2D() = default;

  Vector2 size() const { return m_size; }
  void SetSize(const Vector2& size) { m_size = size; }

  bool OverlapPoint(const Vector2& point) const override;
  Bounds bounds() const override;
  std::unique_ptr<Component> CloneComponent() const override;

 private:
  Vector2 m_size{1.0f, 1.0f};
};

// A circle of the given radius (scaled by the larger of the x and y scales) around the offset.
class CircleCollider2D final : public Collider2D {
 public:
  CircleCollider2D() = default;

  float radius() const { return m_radius; }
  void SetRadius(float radius) { m_radius = radius; }

  bool OverlapPoint(const Vector2& point) const override;
  Bounds bounds() const override;
  std::unique_ptr<Component> CloneComponent() const override;

 private:
  float WorldRadius() const;
  float m_radius = 0.5f;
};

}  // namespace platform
