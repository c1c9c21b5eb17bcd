/*
 * Turns anchors, pivot, anchored position and size delta into rectangles, and answers questions
 * about where the object lies. The setters go through SetRectField, which tells LayoutSchedule
 * about a change so the canvases above are laid out again. LocalPositionIn and RectIn compute from
 * a given parent rectangle, while the queries prefer the placement UISpace finds for the object
 * and fall back to the bare fields or the transform when it is on no canvas.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutSchedule.h"
#include "platform/ui/UISpace.h"

namespace platform {
namespace {

Vector2 Mul(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }

// Returns a reference, so the caller can assign to one axis and leave the other as it was.
float& On(Vector2& v, RectTransform::Axis axis) { return axis == RectTransform::Axis::Horizontal ? v.x : v.y; }

// The parent's rectangle as the object's own placement chain sees it; a zero rectangle at the
// origin for an object on no canvas.
Rect ParentRect(const RectTransform& rect) {
  Transform* parent = rect.transform().parent();
  if (!parent) return {};
  if (const std::optional<UIPlacement> placed = UISpace::PlacementOf(parent->gameObject())) return placed->localRect;
  return {};
}

}  // namespace

void RectTransform::SetRectField(Vector2& field, const Vector2& value) {
  // Writing an equal value marks nothing, so a layout pass that repeats its result lets the tree
  // come to rest.
  if (field == value) return;
  // One on an inactive object (or on none) is read by no layout now: its change is left to the UI
  // change stamp, which lays out every tree.
  if (!isActiveAndEnabled()) {
    SetHitField(field, value);
    return;
  }
  // Read before the write: the schedule accepts the new stamp as accounted for only if it had
  // followed the engine up to this value. Otherwise every tree becomes due.
  const std::uint64_t before = engine().LayoutChangeStamp();
  SetHitField(field, value);
  LayoutSchedule::NoteRectChange(*this, before);
}

Vector2 RectTransform::offsetMin() const { return m_anchoredPosition - Mul(m_sizeDelta, m_pivot); }

Vector2 RectTransform::offsetMax() const {
  return m_anchoredPosition + Mul(m_sizeDelta, {1.0f - m_pivot.x, 1.0f - m_pivot.y});
}

// The size must be set first, as the position is computed from it. Offsets (10, 20) and (110, 70)
// with pivot (0.5, 0.5) give size delta (100, 50) and position (60, 45).
void RectTransform::SetOffsets(const Vector2& offsetMin, const Vector2& offsetMax) {
  SetRectField(m_sizeDelta, offsetMax - offsetMin);
  SetRectField(m_anchoredPosition, offsetMin + Mul(m_sizeDelta, m_pivot));
}

void RectTransform::Stretch() {
  SetRectField(m_anchorMin, Vector2{0.0f, 0.0f});
  SetRectField(m_anchorMax, Vector2{1.0f, 1.0f});
  // With anchors at the parent's corners, zero offsets make the size equal to the parent's,
  // whatever the pivot.
  SetOffsets({}, {});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect parent = ParentRect(*this);
  const float parentSize = axis == Axis::Horizontal ? parent.width : parent.height;
  const float span = axis == Axis::Horizontal ? m_anchorMax.x - m_anchorMin.x : m_anchorMax.y - m_anchorMin.y;
  Vector2 sizeDelta = m_sizeDelta;
  // The anchors already contribute their share of the parent. For size 150, parent 200 and anchors
  // 0.25 to 0.75, the delta is 150 - 200 * 0.5 = 50. On no canvas the parent counts as zero and
  // the delta is the size itself.
  On(sizeDelta, axis) = size - parentSize * span;
  SetRectField(m_sizeDelta, sizeDelta);
}

Vector2 RectTransform::LocalPositionIn(const Rect& parentRect) const {
  const Vector2 size{parentRect.width, parentRect.height};
  const Vector2 min = Vector2{parentRect.x, parentRect.y} + Mul(m_anchorMin, size);
  const Vector2 max = Vector2{parentRect.x, parentRect.y} + Mul(m_anchorMax, size);
  // The pivot picks a point between the anchors, and the anchored position is added to it. A
  // parent from -100 to 100 with anchors 0 and 1 and pivot 0.5 gives 0 plus the position.
  return min + Mul(max - min, m_pivot) + m_anchoredPosition;
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
  const Vector2 span{(m_anchorMax.x - m_anchorMin.x) * parentRect.width,
                     (m_anchorMax.y - m_anchorMin.y) * parentRect.height};
  const Vector2 size = span + m_sizeDelta;
  // The rectangle is in the object's own space with the pivot at the origin: width 150 and pivot
  // 0.5 put the left edge at -75.
  return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  if (const std::optional<UIPlacement> placed = UISpace::PlacementOf(gameObject())) return placed->localRect;
  // An empty parent makes the anchor span zero, leaving the size delta as the size.
  return RectIn({});
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const std::optional<UIPlacement> placed = UISpace::PlacementOf(gameObject());
  const Rect local = placed ? placed->localRect : RectIn({});
  UIAffine toWorld;
  if (placed) {
    toWorld = placed->toWorld;
  } else {
    const Vector3 scale = transform().lossyScale();
    // Off a canvas only scale and position are applied, not rotation.
    toWorld = {{scale.x, scale.y}, transform().position().XY()};
  }
  const float z = transform().position().z;
  const auto corner = [&](float x, float y) {
    const Vector2 p = toWorld.Apply({x, y});
    return Vector3{p.x, p.y, z};
  };
  // The order matters: ScreenRect takes corners 0 and 2 as opposite ones.
  return {corner(local.x, local.y), corner(local.x, local.y + local.height),
          corner(local.x + local.width, local.y + local.height), corner(local.x + local.width, local.y)};
}

Rect RectTransform::ScreenRect() const {
  if (const std::optional<UIPlacement> placed = UISpace::PlacementOf(gameObject())) return placed->ScreenRect();
  const auto corners = GetWorldCorners();
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

std::optional<Vector2> RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint) const {
  const std::optional<UIPlacement> placed = UISpace::PlacementOf(gameObject());
  if (!placed) return std::nullopt;
  const std::optional<UIAffine> back = placed->toScreen.Inverse();
  // A mapping that flattens the rectangle, such as a zero scale, cannot be reversed, so there is
  // no local point.
  if (!back) return std::nullopt;
  return back->Apply(screenPoint);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
  const std::optional<UIPlacement> placed = UISpace::PlacementOf(gameObject());
  return placed && RectContains(placed->ScreenRect(), screenPoint);
}

std::unique_ptr<Component> RectTransform::CloneComponent() const {
  // Fields are copied directly because the new component is on no object yet and has no layout to
  // notify. A field added to the class must be copied here too.
  auto copy = std::make_unique<RectTransform>();
  copy->m_anchorMin = m_anchorMin;
  copy->m_anchorMax = m_anchorMax;
  copy->m_anchoredPosition = m_anchoredPosition;
  copy->m_sizeDelta = m_sizeDelta;
  copy->m_pivot = m_pivot;
  return copy;
}

}  // namespace platform
