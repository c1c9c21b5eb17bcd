/*
 * Moves a content rectangle inside a viewport by changing its anchored position. Drags and the
 * wheel set the position directly, and LateUpdate then springs or coasts it between drags,
 * measures the drag's speed and reports movement. CalculateOffset is the shared bounds check: it
 * tells how far the content, after a proposed move, must still travel to meet the view's edge.
 * Bounds are compared in world units and corrections are divided back into anchored units by
 * ContentScale. m_velocity links the phases, since LateUpdate builds it while dragging and spends
 * it after the drag ends.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace platform {
namespace {

// Axis 0 is x and any other value y. This overload returns a reference, so a loop over the axes
// can assign through it.
float& On(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float On(const Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// The resistance of a pull past the bounds: the further out, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
  // With no view length there is no scale for the resistance, and the division below would be by
  // zero.
  if (viewSize <= 0.0f) return 0.0f;
  const float sign = overStretching >= 0.0f ? 1.0f : -1.0f;
  // The result nears viewSize but never reaches it. In a view of 200, a pull of 100 past the edge
  // gives 100 * 0.55 / 200 = 0.275, then (1 - 1 / 1.275) * 200, about 43 units shown.
  return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  // An unset viewport falls back to this object's own rectangle, which may be absent too, so
  // callers test for null.
  if (RectTransform* view = viewport.Get()) return view;
  return gameObject().GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* view = ViewRect();
  if (!view) return {};
  // Corner 0 is the lower left and corner 2 the upper right. ContentBounds reads the same world
  // space, which makes the two directly comparable.
  const std::array<Vector3, 4> corners = view->GetWorldCorners();
  return {corners[0].XY(), corners[2].XY()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* rect = content.Get();
  // Empty bounds stand in for absent content; methods that move the content test the handle
  // themselves.
  if (!rect) return {};
  const std::array<Vector3, 4> corners = rect->GetWorldCorners();
  return {corners[0].XY(), corners[2].XY()};
}

// World units per anchored unit of the content on the axis.
static float ContentScale(const RectTransform& content, int axis) {
  const std::array<Vector3, 4> corners = content.GetWorldCorners();
  const float world = axis == 0 ? corners[2].x - corners[0].x : corners[2].y - corners[0].y;
  const float local = axis == 0 ? content.rect().width : content.rect().height;
  // A collapsed rectangle yields 1, so callers can divide by the result without a zero check.
  return local > 0.0f && world > 0.0f ? world / local : 1.0f;
}

// The delta is a proposed move in anchored units, tested without applying it; a zero delta asks
// about the content as it stands. The result is in anchored units as well, and stays zero for
// unrestricted movement and locked axes.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset;
  const RectTransform* rect = content.Get();
  if (movementType == MovementType::Unrestricted || !rect) return offset;
  const Bounds view = ViewBounds();
  const Bounds bounds = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (!AxisAllowed(axis)) continue;
    const float scale = ContentScale(*rect, axis);
    const float min = On(bounds.min, axis) + On(delta, axis) * scale;
    const float max = On(bounds.max, axis) + On(delta, axis) * scale;
    // With a view of 0 to 100 at scale 1, content at 20 to 220 leaves a gap on the left: minOffset
    // is -20, and the content must go back by 20. Content at -150 to 50 gives a maxOffset of 50
    // and must move right by 50. The small thresholds keep rounding noise from counting as a gap.
    const float minOffset = On(view.min, axis) - min;
    const float maxOffset = On(view.max, axis) - max;
    // The left (bottom) edge wins when the content is smaller than the view.
    if (minOffset < -0.001f) {
      On(offset, axis) = minOffset / scale;
    } else if (maxOffset > 0.001f) {
      On(offset, axis) = maxOffset / scale;
    }
  }
  return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
  const Bounds view = ViewBounds();
  const Bounds bounds = ContentBounds();
  // The length of content that doesn't fit in the view. For a view of 0 to 100 and content of -50
  // to 250 it is 200, and the position is (0 + 50) / 200 = 0.25.
  const float hidden = On(bounds.size(), axis) - On(view.size(), axis);
  // Nothing is hidden, so there is no range to divide by and the answer is one end or the other.
  if (hidden <= 0.0f) return On(view.min, axis) > On(bounds.min, axis) ? 1.0f : 0.0f;
  return (On(view.min, axis) - On(bounds.min, axis)) / hidden;
}

// The inverse of NormalizedPosition. The value isn't clamped, and the axis is moved even if
// dragging along it is switched off, because the position is set without
// SetContentAnchoredPosition.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* rect = content.Get();
  if (!rect) return;
  const Bounds view = ViewBounds();
  const Bounds bounds = ContentBounds();
  const float hidden = On(bounds.size(), axis) - On(view.size(), axis);
  // Where the content's lower edge has to be: for value 0.25, 200 hidden and a view starting at 0,
  // that is -50.
  const float targetMin = On(view.min, axis) - value * hidden;
  const float delta = (targetMin - On(bounds.min, axis)) / ContentScale(*rect, axis);
  Vector2 position = rect->anchoredPosition();
  // Tiny differences are dropped, which also leaves the velocity alone and raises no event.
  if (std::abs(delta) > 0.01f) {
    On(position, axis) += delta;
    rect->SetAnchoredPosition(position);
    On(m_velocity, axis) = 0.0f;
    // Recording the new position before the event keeps LateUpdate from reporting the same move
    // again, or from taking the jump for drag speed.
    m_prevPosition = position;
    m_hasPrevPosition = true;
    m_onValueChanged.Invoke(normalizedPosition());
  }
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* rect = content.Get();
  if (!rect) return;
  const Vector2 current = rect->anchoredPosition();
  // A locked axis keeps its current coordinate, whatever the caller worked out for it.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position == current) return;
  rect->SetAnchoredPosition(position);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  const RectTransform* view = ViewRect();
  const std::optional<Vector2> local = view ? view->ScreenPointToLocalPoint(eventData.position) : std::nullopt;
  // Without a local point m_dragging stays unset, and OnDrag ignores the moves that follow.
  if (!local) return;
  // Grabbing the content stops its coasting. The two start positions are the fixed reference for
  // the whole drag, so OnDrag adds up no rounding errors.
  m_velocity = {};
  m_dragging = true;
  m_pointerStartLocal = *local;
  m_contentStartPosition = content.Get()->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!m_dragging || eventData.button != PointerButton::Left || !isActiveAndEnabled()) return;
  RectTransform* rect = content.Get();
  const RectTransform* view = ViewRect();
  const std::optional<Vector2> local = view ? view->ScreenPointToLocalPoint(eventData.position) : std::nullopt;
  if (!rect || !local) return;
  // Pointer moves in the viewport's units, converted to the units of the content's parent.
  const Vector3 viewScale = view->transform().lossyScale();
  // The anchored position is measured in the parent's units. With a view scale of 2 and a parent
  // scale of 4, a pointer move of 10 becomes 5.
  const Transform* parent = rect->transform().parent();
  const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::One();
  const Vector2 pointerDelta = *local - m_pointerStartLocal;
  Vector2 position{
      m_contentStartPosition.x + pointerDelta.x * (parentScale.x != 0.0f ? viewScale.x / parentScale.x : 1.0f),
      m_contentStartPosition.y + pointerDelta.y * (parentScale.y != 0.0f ? viewScale.y / parentScale.y : 1.0f)};
  // The bounds are those of the content's present place, so the move is passed relative to that
  // and not to the drag's start.
  const Vector2 offset = CalculateOffset(position - rect->anchoredPosition());
  position = position + offset;
  // Adding the offset has put the content exactly on its bound. Elastic movement gives back part
  // of the overshoot: an offset of -100 in a view of 200 leaves the content about 43 past the
  // edge.
  if (movementType == MovementType::Elastic) {
    const Bounds viewBounds = ViewBounds();
    for (int axis = 0; axis < 2; ++axis)
      if (On(offset, axis) != 0.0f)
        On(position, axis) -= RubberDelta(On(offset, axis), On(viewBounds.size(), axis) / ContentScale(*rect, axis));
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  // The velocity is kept, for LateUpdate to coast on.
  m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  RectTransform* rect = content.Get();
  if (!rect || !isActiveAndEnabled()) return;
  Vector2 delta = eventData.scrollDelta;
  // Down is negative for the wheel and positive for the content.
  delta.y *= -1.0f;
  // With one axis open, the stronger wheel direction drives it, so a sideways wheel still scrolls
  // a vertical list.
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  Vector2 position = rect->anchoredPosition() + delta * scrollSensitivity;
  // Clamped movement stops at the bound here. Elastic movement may overshoot, and LateUpdate pulls
  // it back.
  if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - rect->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* rect = content.Get();
  if (!rect) return;
  const float dt = engine().clock().unscaledDeltaTime();
  // The overhang at the present position; non-zero means the content lies outside its bounds.
  const Vector2 offset = CalculateOffset({});
  if (!m_dragging && dt > 0.0f && (offset != Vector2{} || m_velocity != Vector2{})) {
    Vector2 position = rect->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // Chosen for each axis separately: one may spring back while the other coasts. The spring
      // takes precedence over inertia and clears the velocity, so coasting doesn't resume once the
      // content is back.
      if (movementType == MovementType::Elastic && On(offset, axis) != 0.0f) {
        float speed = On(m_springVelocity, axis);
        On(position, axis) =
            SmoothDamp(On(position, axis), On(position, axis) + On(offset, axis), speed, elasticity, dt);
        On(m_springVelocity, axis) = speed;
        On(m_velocity, axis) = 0.0f;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a
        // speed of 1000 is 135 after one second, however many frames that took. Speeds under 1 are
        // cut to zero, since the decay alone would hardly end.
        On(m_velocity, axis) *= std::pow(decelerationRate, dt);
        if (std::abs(On(m_velocity, axis)) < 1.0f) On(m_velocity, axis) = 0.0f;
        On(position, axis) += On(m_velocity, axis) * dt;
        On(m_springVelocity, axis) = 0.0f;
      } else {
        On(m_velocity, axis) = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped)
      position = position + CalculateOffset(position - rect->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  const Vector2 position = rect->anchoredPosition();
  // Blends towards this frame's speed, so one uneven frame doesn't decide the coasting. At dt 0.02
  // the share is 0.2: from rest, a measured 500 gives 100. This must run before m_prevPosition is
  // overwritten below.
  if (m_dragging && inertia && dt > 0.0f && m_hasPrevPosition) {
    const Vector2 newVelocity = (position - m_prevPosition) * (1.0f / dt);
    const float t = std::clamp(dt * 10.0f, 0.0f, 1.0f);
    m_velocity = m_velocity + (newVelocity - m_velocity) * t;
  }
  // Comparing positions catches moves from any source. The first pass just records where the
  // content is and raises nothing.
  if (!m_hasPrevPosition || position != m_prevPosition) {
    if (m_hasPrevPosition) m_onValueChanged.Invoke(normalizedPosition());
    m_prevPosition = position;
    m_hasPrevPosition = true;
  }
}

void ScrollRect::OnDisable() {
  // A drag cut short by disabling must not carry on, or coast, when the component is enabled
  // again.
  m_dragging = false;
  m_velocity = {};
}

std::unique_ptr<Component> ScrollRect::CloneComponent() const {
  // Copies the settings; drag state, velocity and listeners start fresh in the clone.
  auto copy = std::make_unique<ScrollRect>();
  copy->content = content;
  copy->viewport = viewport;
  copy->horizontal = horizontal;
  copy->vertical = vertical;
  copy->movementType = movementType;
  copy->elasticity = elasticity;
  copy->inertia = inertia;
  copy->decelerationRate = decelerationRate;
  copy->scrollSensitivity = scrollSensitivity;
  return copy;
}

}  // namespace platform
