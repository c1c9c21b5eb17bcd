#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// The rectangle of an engine-UI object in its parent's rectangle. The anchors are shares of the
// parent's rectangle (0,0 its lower left, 1,1 its upper right); the size is the anchors' span plus
// sizeDelta; the pivot (shares of the object's own rectangle) lies at anchoredPosition from the
// anchors' reference point (the anchors' span at the pivot's shares). A root canvas's rectangle is
// the canvas's (the screen's, scaled). The object's transform keeps its local scale; the canvas's
// layout pass moves its local position to the pivot.
class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() : Component(Ticks::None) {}

  Vector2 anchorMin() const { return m_anchorMin; }
  Vector2 anchorMax() const { return m_anchorMax; }
  void SetAnchorMin(const Vector2& value) { SetRectField(m_anchorMin, value); }
  void SetAnchorMax(const Vector2& value) { SetRectField(m_anchorMax, value); }
  void SetAnchors(const Vector2& min, const Vector2& max) {
    SetRectField(m_anchorMin, min);
    SetRectField(m_anchorMax, max);
  }
  Vector2 pivot() const { return m_pivot; }
  void SetPivot(const Vector2& value) { SetRectField(m_pivot, value); }
  Vector2 anchoredPosition() const { return m_anchoredPosition; }
  void SetAnchoredPosition(const Vector2& value) { SetRectField(m_anchoredPosition, value); }
  Vector2 sizeDelta() const { return m_sizeDelta; }
  void SetSizeDelta(const Vector2& value) { SetRectField(m_sizeDelta, value); }

  // The lower-left and upper-right corners' distances from the anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsets(const Vector2& offsetMin, const Vector2& offsetMax);
  // Anchors and offsets that make the rectangle fill its parent's (the usual stretched child).
  void Stretch();
  // sizeDelta on the axis chosen so that the rectangle has that size in its current parent.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // In a parent rectangle (given in the parent's local space): the pivot's local position, and the
  // rectangle in this object's local space (relative to the pivot).
  Vector2 LocalPositionIn(const Rect& parentRect) const;
  Rect RectIn(const Rect& parentRect) const;

  // The rectangle now, relative to the pivot: from the parents up to the canvas.
  Rect rect() const;
  // The corners in world space: lower left, upper left, upper right, lower right. A screen-overlay
  // canvas's world space is the screen's pixels.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The rectangle on the screen (pixels, origin lower left).
  Rect ScreenRect() const;
  // The screen point in this rectangle's local space (relative to the pivot); none when the
  // rectangle is collapsed to a line or is on no canvas.
  std::optional<Vector2> ScreenPointToLocalPoint(const Vector2& screenPoint) const;
  bool ContainsScreenPoint(const Vector2& screenPoint) const;

  std::unique_ptr<Component> CloneComponent() const override;

 private:
  // Sets a field that places the rectangle: the UI's hit test and its canvas's layout see the change.
  void SetRectField(Vector2& field, const Vector2& value);

  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_anchoredPosition;
  Vector2 m_sizeDelta{100.0f, 100.0f};
  Vector2 m_pivot{0.5f, 0.5f};
};

}  // namespace platform
