#pragma once

namespace platform {
class Transform;
}

namespace ashvale {

// An axis-aligned rectangle by its four edges; the Contains tests include the edges.
class UberBounds {
 public:
  float Left = 0.0f;
  float Right = 0.0f;
  float Top = 0.0f;
  float Bottom = 0.0f;

  UberBounds() = default;
  UberBounds(float left, float right, float bottom, float top) : Left(left), Right(right), Top(top), Bottom(bottom) {}

  float X() const { return Left + (Right - Left) * 0.5f; }
  float Y() const { return Bottom + (Top - Bottom) * 0.5f; }
  float Width() const { return Right - Left; }
  float Height() const { return Top - Bottom; }
  float HalfWidth() const { return Width() * 0.5f; }
  float HalfHeight() const { return Height() * 0.5f; }
  // Keeps the size and centres the rectangle on the point.
  void CenterOn(float x, float y);
  bool ContainsX(float x) const { return Left <= x && x <= Right; }
  bool ContainsY(float y) const { return Bottom <= y && y <= Top; }
  // The transform's world position.
  bool Contains(const platform::Transform& transform) const;
};

}  // namespace ashvale
