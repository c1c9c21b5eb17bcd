#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvents.h"

namespace platform {

// The engine UI's scroll rect: a content rectangle moved inside a viewport (its own rectangle when
// none is set) by drags and the wheel. Elastic movement lets the content be pulled past its bounds
// with resistance and springs it back after the drag; with inertia the content coasts after a drag,
// its speed falling by decelerationRate each second. The normalised position on each axis is 0 with
// the content's left (bottom) edge at the viewport's and 1 with its right (top) edge there.
class ScrollRect final : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  ScrollRect() : Component(Ticks::LateUpdate) {}

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;

  // Raised with the normalised position whenever the content moved.
  SerialEvent<Vector2>& onValueChanged() { return m_onValueChanged; }

  Vector2 velocity() const { return m_velocity; }
  void SetVelocity(const Vector2& value) { m_velocity = value; }
  bool dragging() const { return m_dragging; }
  void StopMovement() { m_velocity = {}; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  void SetNormalizedPosition(float value, int axis);

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  std::unique_ptr<Component> CloneComponent() const override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  RectTransform* ViewRect() const;
  // The viewport's and the content's rectangles in the viewport's local space.
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  // How far the content must move to lie within its bounds along the allowed axes.
  Vector2 CalculateOffset(const Vector2& delta) const;
  float NormalizedPosition(int axis) const;
  void SetContentAnchoredPosition(Vector2 position);
  bool AxisAllowed(int axis) const { return axis == 0 ? horizontal : vertical; }

  SerialEvent<Vector2> m_onValueChanged;
  Vector2 m_velocity;
  bool m_dragging = false;
  Vector2 m_pointerStartLocal;
  Vector2 m_contentStartPosition;
  Vector2 m_prevPosition;
  bool m_hasPrevPosition = false;
  Vector2 m_springVelocity;
};

}  // namespace platform
