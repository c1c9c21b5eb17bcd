// The movement side of the scroll view: bounds, limits, drags, the wheel, the frame step with its
// spring, inertia and Snap settle, normalised positions, boundary events and automatic locking.

#include "ui/scroll/QVScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"

namespace ashvale {
namespace {

using platform::Vector2;
using platform::Vector3;

// Axis 0 is x and any other value is y. The reference lets the per-axis loops write through it.
float& On(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float On(const Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
// Zero counts as positive, so the result is never 0.
float Sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}
// The clamped t stops a long frame from overshooting: 0.2 s * 7.5 gives 1.5, which lands exactly
// on b.
float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
// Compares the squared distance, so points less than 0.00001 apart count as equal.
bool NearlyEqual(const Vector2& a, const Vector2& b) {
  const Vector2 d = a - b;
  return d.x * d.x + d.y * d.y < 1e-10f;
}

}  // namespace

// The tolerance keeps float noise in recomputed bounds from looking like a change in FrameStep and
// raising value events.
bool QVScrollView::Box::operator==(const Box& other) const {
  return NearlyEqual(center, other.center) && NearlyEqual(size, other.size);
}

QVScrollView::QVScrollView() {
  SetTicks(platform::Ticks::LateUpdate);
}

QVScrollView::~QVScrollView() = default;

void QVScrollView::Awake() {
  // The frame counter runs from the start; a Snap drag sets it back to 0 in OnBeginDrag.
  m_SwipeTimer = true;
}

void QVScrollView::OnEnable() {
  RefreshViewportCorners();
  AttachScrollbarListeners(true);
  SetDirtyCaching();
}

// Undoes what OnEnable attached and drops any motion, so the list does not resume a glide when
// enabled again. Clearing m_HasRebuiltLayout lets the next EnsureLayoutHasRebuilt force a canvas
// update.
void QVScrollView::OnDisable() {
  platform::CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(engine(), *this);
  AttachScrollbarListeners(false);
  m_HasRebuiltLayout = false;
  m_Velocity = {};
  m_Snapping = false;
}

void QVScrollView::OnDestroy() {
  ReturnAllElementsToPool();
}

void QVScrollView::SetViewport(platform::RectTransform* value) {
  m_Viewport = value;
  // The cached corners belong to the previous viewport, so they are taken anew. With a null value
  // viewRect falls back to the scroll view's own rectangle.
  RefreshViewportCorners();
  SetDirtyCaching();
}

platform::RectTransform* QVScrollView::rectTransform() const {
  return gameObject().GetComponent<platform::RectTransform>();
}

platform::RectTransform* QVScrollView::viewRect() const {
  if (platform::RectTransform* view = m_Viewport.Get()) return view;
  return rectTransform();
}

bool QVScrollView::IsActive() const {
  // The content check is what allows the drag and wheel handlers to use content.Get() without a
  // null test after calling this.
  return isActiveAndEnabled() && static_cast<bool>(content);
}

void QVScrollView::RefreshViewportCorners() {
  if (const platform::RectTransform* view = viewRect()) _viewportWorldCorners = view->GetWorldCorners();
}

// Maps a world point by the scale between two opposite corners, which covers moved and scaled
// views but not rotated ones. With rect.x -100, width 200 and corners at world x 300 and 700 the
// scale is 2, so world x 500 becomes 0. A view without width uses scale 1, and a scale of 0 yields
// the rectangle's own edge instead of a division by zero.
Vector2 QVScrollView::WorldToViewLocal(const Vector3& world) const {
  const platform::RectTransform* view = viewRect();
  if (view == nullptr) return {world.x, world.y};
  const platform::Rect rect = view->rect();
  const std::array<Vector3, 4> corners = view->GetWorldCorners();
  const float sx = rect.width > 0.0f ? (corners[2].x - corners[0].x) / rect.width : 1.0f;
  const float sy = rect.height > 0.0f ? (corners[2].y - corners[0].y) / rect.height : 1.0f;
  return {rect.x + (sx != 0.0f ? (world.x - corners[0].x) / sx : 0.0f),
          rect.y + (sy != 0.0f ? (world.y - corners[0].y) / sy : 0.0f)};
}

std::optional<Vector2> QVScrollView::ScreenToViewLocal(const Vector2& screen) const {
  const platform::RectTransform* view = viewRect();
  if (view == nullptr) return std::nullopt;
  return view->ScreenPointToLocalPoint(screen);
}

QVScrollView::Box QVScrollView::GetBounds() const {
  const platform::RectTransform* rect = content.Get();
  if (rect == nullptr) return {};
  // Starting from the opposite extremes makes the first corner set both ends. The result is the
  // upright box around the content in the view's local space, the same space as m_ViewBounds.
  Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  for (const Vector3& corner : rect->GetWorldCorners()) {
    const Vector2 local = WorldToViewLocal(corner);
    min = {std::min(min.x, local.x), std::min(min.y, local.y)};
    max = {std::max(max.x, local.x), std::max(max.y, local.y)};
  }
  return {{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}, max - min};
}

// Recomputes both boxes from the current transforms. Limits, normalised positions and scrollbar
// needs read these boxes, so this has to run after a move or layout change and before they are
// used.
void QVScrollView::UpdateBounds() {
  if (const platform::RectTransform* view = viewRect()) {
    const platform::Rect rect = view->rect();
    m_ViewBounds = {{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}, {rect.width, rect.height}};
  }
  m_ContentBounds = GetBounds();
  const platform::RectTransform* rect = content.Get();
  if (rect == nullptr) return;
  // Content smaller than the view is padded to the view's size about its pivot.
  const Vector2 pivot = rect->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // For a view of 300, content from 0 to 100 and pivot 1, the excess is 200: the centre goes
    // from 50 to -50 and the box becomes -200 to 100, keeping its top edge. Without the padding,
    // short content resting at the top would still end above the view's lower edge, and
    // CalculateOffset would pull it down.
    const float excess = On(m_ViewBounds.size, axis) - On(m_ContentBounds.size, axis);
    if (excess > 0.0f) {
      On(m_ContentBounds.center, axis) -= excess * (On(pivot, axis) - 0.5f);
      On(m_ContentBounds.size, axis) = On(m_ViewBounds.size, axis);
    }
  }
}

// Returns how far the content, once moved by delta, must still move to be back within its limits;
// zero means it is inside them. It works on the stored boxes, so delta is measured from the
// position at the last UpdateBounds. With a view from 0 to 100 and content from 20 to 220, x gives
// -20.
Vector2 QVScrollView::CalculateOffset(const Vector2& delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Vector2 min = m_ContentBounds.min() + delta;
  const Vector2 max = m_ContentBounds.max() + delta;
  const Vector2 viewMin = m_ViewBounds.min();
  const Vector2 viewMax = m_ViewBounds.max();
  // The left edge wins horizontally and the top edge vertically.
  if (horizontal) {
    if (min.x > viewMin.x) {
      offset.x = viewMin.x - min.x;
    } else if (max.x < viewMax.x) {
      offset.x = viewMax.x - max.x;
    }
  }
  if (vertical) {
    if (max.y < viewMax.y) {
      offset.y = viewMax.y - max.y;
    } else if (min.y > viewMin.y) {
      offset.y = viewMin.y - min.y;
    }
  }
  return offset;
}

// Turns an overshoot into the smaller stretch that is shown, which grows ever more slowly towards
// the view's size. For a view of 100, an overshoot of 100 shows as about 35.5. The sign of the
// overshoot is kept, and a view of size 0 returns early because it is a divisor.
float QVScrollView::RubberDelta(float overStretching, float viewSize) {
  if (viewSize == 0.0f) return 0.0f;
  return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Sign(overStretching);
}

void QVScrollView::SetContentAnchoredPosition(Vector2 position) {
  platform::RectTransform* rect = content.Get();
  if (rect == nullptr) return;
  const Vector2 current = rect->anchoredPosition();
  // An axis that does not scroll keeps its position, so callers may pass a full vector without
  // checking the axes.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  // An unchanged position skips the bounds update as well.
  if (position == current) return;
  rect->SetAnchoredPosition(position);
  UpdateBounds();
}

void QVScrollView::StopMovement() {
  // Ends both inertia and the Snap settle. A list left outside its limits still springs back, as
  // FrameStep also reacts to the offset alone.
  m_Velocity = {};
  m_Snapping = false;
}

void QVScrollView::OnInitializePotentialDrag(platform::PointerEventData& eventData) {
  if (eventData.button != platform::PointerButton::Left) return;
  // A press already halts a gliding or settling list, before any drag begins.
  m_Velocity = {};
  m_Snapping = false;
}

void QVScrollView::OnBeginDrag(platform::PointerEventData& eventData) {
  if (eventData.button != platform::PointerButton::Left || !IsActive()) return;
  // The pointer and content positions stored here are the pair OnDrag measures from. The press
  // position is used, not the current one, so the distance covered before the drag was recognised
  // counts as well.
  UpdateBounds();
  m_PointerStartLocalCursor = {};
  if (const std::optional<Vector2> local = ScreenToViewLocal(eventData.pressPosition))
    m_PointerStartLocalCursor = *local;
  m_ContentStartPosition = content.Get()->anchoredPosition();
  m_Dragging = true;
  m_Snapping = false;
  if (movementType == MovementType::Snap) {
    // The element nearest the view's start becomes the reference for a swipe, and the frame count
    // that tells a swipe from a slow drag begins again.
    m_SnapTarget = GetClosestVisibleElement();
    m_SwipeCounter = 0;
    m_SwipeTimer = true;
  }
}

void QVScrollView::OnDrag(platform::PointerEventData& eventData) {
  if (eventData.button != platform::PointerButton::Left || !IsActive()) return;
  const std::optional<Vector2> pointer = ScreenToViewLocal(eventData.position);
  if (!pointer) return;
  UpdateBounds();
  // Computed from the drag's start rather than from the last event, so errors do not add up and
  // the content stays under the pointer.
  Vector2 position = m_ContentStartPosition + (*pointer - m_PointerStartLocalCursor);
  // The boxes describe where the content is now, so the wanted position is passed as a difference
  // from there.
  const Vector2 offset = CalculateOffset(position - content.Get()->anchoredPosition());
  position = position + offset;
  if (movementType == MovementType::Elastic || movementType == MovementType::Snap) {
    // The position now sits at the limit; subtracting the damped offset lets it stretch beyond. In
    // a view of 100, an offset of -100 puts the content about 35.5 past the edge.
    for (int axis = 0; axis < 2; ++axis)
      if (On(offset, axis) != 0.0f) On(position, axis) -= RubberDelta(On(offset, axis), On(m_ViewBounds.size, axis));
  }
  SetContentAnchoredPosition(position);
}

void QVScrollView::OnEndDrag(platform::PointerEventData& eventData) {
  if (eventData.button != platform::PointerButton::Left) return;
  // Cleared before the movement type is looked at, since FrameStep starts spring and inertia only
  // while no drag is active.
  m_Dragging = false;
  if (movementType != MovementType::Snap) return;
  m_SwipeTimer = false;
  // Set even if no target is found below; FrameStep then sees a zero offset and ends the settle at
  // once.
  m_Snapping = true;
  const std::optional<Vector2> release = ScreenToViewLocal(eventData.position);
  QVScrollViewElement* target = nullptr;
  // The counter rises once per FrameStep, so the limit is in frames, not seconds. A longer drag
  // settles on the closest element instead.
  if (m_SwipeCounter <= SWIPE_LIMIT - 1 && release) {
    const Vector2 swipe = m_PointerStartLocalCursor - *release;
    // Start minus release, so a horizontal move to the left is positive. In a view 400 wide,
    // pressing at 150 and releasing at -30 gives 180, which passes the threshold of 100 and
    // selects the next element.
    const float along = horizontal ? swipe.x : swipe.y;
    const platform::RectTransform* view = viewRect();
    const float length = view == nullptr ? 0.0f : (horizontal ? view->rect().width : view->rect().height);
    if (std::abs(along) > 0.25f * length) {
      const QVScrollViewElement* old = m_SnapTarget.Get();
      const QVScrollViewElementData* oldData = old != nullptr ? old->Data().get() : nullptr;
      std::vector<QVScrollViewElement*> visible = GetVisibleElements();
      // The start element is looked up again among the visible ones by its data object. If it has
      // none or is no longer visible, the last visible element becomes the target.
      auto at = std::find_if(visible.begin(), visible.end(), [oldData](const QVScrollViewElement* e) {
        return oldData != nullptr && e->Data().get() == oldData;
      });
      if (at == visible.end()) {
        target = visible.empty() ? nullptr : visible.back();
      } else if (along < 0.0f) {
        // At either end of the visible elements there is no neighbour to step to, so the element
        // itself stays the target.
        target = at == visible.begin() ? *at : *std::prev(at);
      } else {
        target = std::next(at) == visible.end() ? *at : *std::next(at);
      }
    } else {
      target = GetClosestVisibleElement();
    }
  } else {
    target = GetClosestVisibleElement();
  }
  m_SnapTarget = target;
  // Raised at release, when the target is chosen, and not when the settle has finished.
  if (target != nullptr && !OnSnapped.Empty()) OnSnapped.Invoke(target->Data());
}

void QVScrollView::OnScroll(platform::PointerEventData& eventData) {
  if (!IsActive()) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  // The vertical wheel value is negated because a larger anchored y moves the content up: turning
  // the wheel up moves it down and shows earlier items.
  Vector2 delta{eventData.scrollDelta.x, -eventData.scrollDelta.y};
  if (vertical && !horizontal) {
    // With one scrolling axis the stronger component drives it, so a sideways wheel also moves a
    // vertical list: (5, -2) becomes 5 on y.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  Vector2 position = content.Get()->anchoredPosition() + delta * scrollSensitivity;
  // Clamped applies the limit at once. Elastic and Snap may overshoot here and are brought back by
  // the spring in FrameStep.
  if (movementType == MovementType::Clamped)
    position = position + CalculateOffset(position - content.Get()->anchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void QVScrollView::LateUpdate() {
  FrameStep();
}

// Runs one frame in a fixed order: layout and bounds, the offset from the limits, then settle or
// spring and inertia, the drag's speed, the change events and last the boundary events. The speed
// has to be taken before UpdatePrevData replaces the previous position it is measured against.
void QVScrollView::FrameStep() {
  platform::RectTransform* rect = content.Get();
  if (rect == nullptr) return;
  EnsureLayoutHasRebuilt();
  UpdateScrollbarVisibility();
  UpdateBounds();
  if (const platform::RectTransform* view = viewRect(); view && view->GetWorldCorners() != _viewportWorldCorners)
    RefreshViewportCorners();
  // Unscaled time keeps the list moving while the game's time scale is 0.
  const float dt = engine().clock().unscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  if (m_SwipeTimer) ++m_SwipeCounter;

  if (m_Snapping) {
    QVScrollViewElement* target = m_SnapTarget.Get();
    // While settling, the offset is the distance from the target to the view's start rather than
    // the distance outside the limits. A target that has gone gives zero, which ends the settle.
    offset = target != nullptr ? CalculateOffsetFromViewportStart(*target) : Vector2{};
    // The squared length is compared, so the settle ends within about 0.07 units of the target.
    if (offset.x * offset.x + offset.y * offset.y < 0.005f) {
      // Settled: the speed of the drag that started the settle must not carry the list on.
      m_Snapping = false;
      m_Velocity = {};
    } else {
      const Vector2 anchored = rect->anchoredPosition();
      // Covers a share of the remaining distance, 12% at a frame of 0.016 s, so the movement slows
      // as it nears the target.
      SetContentAnchoredPosition(Lerp(anchored, anchored - offset, dt * 7.5f));
    }
  } else if (!m_Dragging && (offset != Vector2{} || m_Velocity != Vector2{}) && dt > 0.0f) {
    const Vector2 anchored = rect->anchoredPosition();
    Vector2 position = anchored;
    for (int axis = 0; axis < 2; ++axis) {
      // The axes are handled apart: one outside its limits springs back while the other may still
      // coast.
      if ((movementType == MovementType::Elastic || movementType == MovementType::Snap) && On(offset, axis) != 0.0f) {
        float speed = On(m_Velocity, axis);
        On(position, axis) =
            platform::SmoothDamp(On(anchored, axis), On(anchored, axis) + On(offset, axis), speed, elasticity, dt);
        // Speeds below one unit per second become zero, otherwise the spring would creep on
        // without a visible end.
        if (std::abs(speed) < 1.0f) speed = 0.0f;
        On(m_Velocity, axis) = speed;
      } else if (inertia) {
        // The rate is the share of speed kept after one second, independent of the frame rate:
        // with 0.25, a frame of 0.5 s keeps half, and two of them keep a quarter.
        On(m_Velocity, axis) *= std::pow(decelerationRate, dt);
        if (std::abs(On(m_Velocity, axis)) < 1.0f) On(m_Velocity, axis) = 0.0f;
        On(position, axis) += On(m_Velocity, axis) * dt;
      } else {
        On(m_Velocity, axis) = 0.0f;
      }
    }
    // A position from a frame whose velocity came out zero is not applied.
    if (m_Velocity != Vector2{}) {
      if (movementType == MovementType::Clamped) {
        // Measured from the position before this step, which the boxes still describe. The new
        // offset also replaces the one handed to the scrollbars and CheckBoundaries below.
        offset = CalculateOffset(position - anchored);
        position = position + offset;
      }
      SetContentAnchoredPosition(position);
    }
  }

  if (m_Dragging && inertia && dt > 0.0f) {
    // Tracks the speed during a drag so that inertia can continue it after release. Blending in
    // 20% at a frame of 0.02 s evens out jerky pointer events; from 0.1 s on the new value
    // replaces the old one.
    const Vector2 newVelocity = (rect->anchoredPosition() - m_PrevPosition) * (1.0f / dt);
    m_Velocity = Lerp(m_Velocity, newVelocity, dt * 10.0f);
  }

  if (!(m_ViewBounds == m_PrevViewBounds) || !(m_ContentBounds == m_PrevContentBounds) ||
      !NearlyEqual(rect->anchoredPosition(), m_PrevPosition)) {
    // The previous state is stored after the listeners have run, so a listener that moves the list
    // through SetNormalizedPosition sets the new baseline and causes no second event for that
    // move.
    UpdateScrollbars(offset);
    m_OnValueChanged.Invoke(normalizedPosition());
    UpdatePrevData();
  }
  // Runs even when nothing changed, because the fired flag can only be cleared there after the
  // drag has ended.
  CheckBoundaries(offset);
  OnLateUpdate.Invoke();
}

void QVScrollView::UpdatePrevData() {
  if (const platform::RectTransform* rect = content.Get()) m_PrevPosition = rect->anchoredPosition();
  m_PrevViewBounds = m_ViewBounds;
  m_PrevContentBounds = m_ContentBounds;
}

// Raises one event per overstretch, during a drag, once the offset passes a share of the view's
// length: a length of 400 and a threshold of 0.25 give 100. At the start edge the offset is
// negative along x but positive along y, as a vertical list starts at the top, hence the swapped
// comparisons.
void QVScrollView::CheckBoundaries(const Vector2& offset) {
  const bool alongX = BufferAxis == Axis::Horizontal;
  const float a = alongX ? offset.x : offset.y;
  const platform::RectTransform* view = viewRect();
  const float length = view == nullptr ? 0.0f : (alongX ? view->rect().width : view->rect().height);
  const float limit = length * BoundaryExceededThreshold;
  if (!_boundaryEventFired && m_Dragging) {
    if (alongX ? a < -limit : a > limit) {
      _boundaryEventFired = true;
      OnStartBoundaryExceeded.Invoke();
    } else if (alongX ? a > limit : a < -limit) {
      _boundaryEventFired = true;
      OnEndBoundaryExceeded.Invoke();
    }
  }
  // The cast drops the fraction, so an offset under one unit counts as returned. The drag must be
  // over too, or one pull back and forth could raise the events repeatedly.
  if (static_cast<int>(a) == 0 && !m_Dragging) _boundaryEventFired = false;
}

Vector2 QVScrollView::normalizedPosition() {
  return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void QVScrollView::SetNormalizedPositionBoth(const Vector2& value) {
  SetNormalizedPosition(value.x, 0);
  SetNormalizedPosition(value.y, 1);
}

// 0 is the left end and 1 the right. With a view from 0 to 100 and content 300 wide starting at
// -50, the result is 50 / 200 = 0.25. Overstretched content gives values outside 0 to 1.
float QVScrollView::horizontalNormalizedPosition() {
  UpdateBounds();
  const float viewMin = m_ViewBounds.min().x;
  const float contentMin = m_ContentBounds.min().x;
  // Nothing is hidden, so there is no range to divide by and the answer is one end or the other.
  if (m_ContentBounds.size.x <= m_ViewBounds.size.x) return viewMin > contentMin ? 1.0f : 0.0f;
  return (viewMin - contentMin) / (m_ContentBounds.size.x - m_ViewBounds.size.x);
}

// 0 is the bottom and 1 the top, so a vertical list at its start reports 1.
float QVScrollView::verticalNormalizedPosition() {
  UpdateBounds();
  const float viewMin = m_ViewBounds.min().y;
  const float contentMin = m_ContentBounds.min().y;
  if (m_ContentBounds.size.y <= m_ViewBounds.size.y) {
    // A view whose lower edge sits at its pivot leaves nothing to divide by: such content is at
    // its start.
    if (viewMin == 0.0f) return 1.0f;
    // Equal lower edges give 1, the start. With both at -300 the result is 1, and content pulled
    // down to -330 gives 1.1.
    return contentMin / viewMin;
  }
  return (viewMin - contentMin) / (m_ContentBounds.size.y - m_ViewBounds.size.y);
}

void QVScrollView::SetNormalizedPosition(float value, int axis) {
  platform::RectTransform* rect = content.Get();
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  if (rect == nullptr) return;
  // The inverse of the getters: with 200 units hidden, a view minimum of 0 and value 0.25, the
  // content's lower edge belongs at -50. The value is not clamped, so one outside 0 to 1 places
  // the content beyond its limits.
  const float hidden = On(m_ContentBounds.size, axis) - On(m_ViewBounds.size, axis);
  const float wantedMin = On(m_ViewBounds.min(), axis) - value * hidden;
  // The content is placed through its anchored position: the canvas puts its transform there.
  const float shift = wantedMin - On(m_ContentBounds.min(), axis);
  // A negligible shift returns before the stop below, so it leaves a running glide or settle
  // untouched.
  if (std::abs(shift) <= 0.01f) return;
  Vector2 anchored = rect->anchoredPosition();
  On(anchored, axis) += shift;
  // Written directly instead of through SetContentAnchoredPosition, which would discard the change
  // on an axis that does not scroll.
  rect->SetAnchoredPosition(anchored);
  On(m_Velocity, axis) = 0.0f;
  m_Snapping = false;
  UpdateBounds();
}

bool QVScrollView::IsAtStart(float threshold) {
  // The vertical position runs from 1 at the top down to 0, so the two axes test opposite ends.
  return BufferAxis == Axis::Horizontal ? horizontalNormalizedPosition() < threshold
                                        : verticalNormalizedPosition() > 1.0f - threshold;
}

bool QVScrollView::IsAtEnd(float threshold) {
  return BufferAxis == Axis::Horizontal ? horizontalNormalizedPosition() > 1.0f - threshold
                                        : verticalNormalizedPosition() < threshold;
}

QVScrollViewElement* QVScrollView::GetClosestVisibleElement() const {
  const platform::RectTransform* view = viewRect();
  if (view == nullptr) return nullptr;
  // Corner 1 is the top left, which is the start for horizontal and vertical lists alike.
  const Vector3 viewStart = view->GetWorldCorners()[1];
  QVScrollViewElement* closest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto& handle : _visibleElements) {
    QVScrollViewElement* element = handle.Get();
    const platform::RectTransform* rect = element != nullptr ? element->RectTransform() : nullptr;
    if (rect == nullptr) continue;
    const Vector3 start = rect->GetWorldCorners()[1];
    const float distance = BufferAxis == Axis::Horizontal ? viewStart.x - start.x : viewStart.y - start.y;
    // The strict comparison keeps the first of equally near elements, such as the first one in a
    // grid line. Without a usable visible element the result is null.
    if (std::abs(distance) < best) {
      best = std::abs(distance);
      closest = element;
    }
  }
  return closest;
}

// Returns the element's start corner minus the view's, in the content's own units, so that
// FrameStep can subtract it from the anchored position. An element at 130 with the view starting
// at 100 gives 30, and the content moves 30 to the left.
Vector2 QVScrollView::CalculateOffsetFromViewportStart(QVScrollViewElement& element) const {
  const platform::RectTransform* view = viewRect();
  const platform::RectTransform* rect = element.RectTransform();
  const platform::RectTransform* holder = content.Get();
  if (view == nullptr || rect == nullptr || holder == nullptr) return {};
  // Both start corners in the content's local space.
  const platform::Rect local = holder->rect();
  const std::array<Vector3, 4> corners = holder->GetWorldCorners();
  // The same corner-based scaling as in WorldToViewLocal, including its handling of zero sizes.
  // Points are measured from the content's lower left corner, an origin that cancels out in the
  // subtraction.
  const float sx = local.width > 0.0f ? (corners[2].x - corners[0].x) / local.width : 1.0f;
  const float sy = local.height > 0.0f ? (corners[2].y - corners[0].y) / local.height : 1.0f;
  const auto toContent = [&](const Vector3& world) {
    return Vector2{sx != 0.0f ? (world.x - corners[0].x) / sx : 0.0f,
                   sy != 0.0f ? (world.y - corners[0].y) / sy : 0.0f};
  };
  return toContent(rect->GetWorldCorners()[1]) - toContent(view->GetWorldCorners()[1]);
}

void QVScrollView::CheckAutoLockingAndCentering() {
  if (!_autoLockScrolling && !_autoCenterContent) return;
  QVGridLayoutGroup* grid = _useGridLayoutGroup ? _gridLayoutGroup.Get() : nullptr;
  platform::HorizontalOrVerticalLayoutGroup* list = _horizOrVertLayoutGroup.Get();
  const platform::LayoutGroup* group = _useGridLayoutGroup ? static_cast<platform::LayoutGroup*>(grid) : list;
  // Leaves when the group for the current mode is missing. Past this point a null grid means list
  // mode with the list present, so the branches below may use it directly.
  if (group == nullptr) return;
  const bool alongX = BufferAxis == Axis::Horizontal;
  int count = 1;
  float spacing = 0.0f;
  if (grid != nullptr) {
    spacing = alongX ? grid->spacing().x : grid->spacing().y;
    if (grid->constraint() != QVGridLayoutGroup::Constraint::Flexible) {
      count = grid->constraintCount();
    } else {
      // A free grid has no set count, so the children level with the first one on the buffer axis
      // are counted from their placed positions. This needs a finished layout.
      count = grid->GetNumberOfElementsAtStart(alongX ? QVGridLayoutGroup::Axis::Horizontal
                                                      : QVGridLayoutGroup::Axis::Vertical);
    }
  } else {
    spacing = list->spacing;
  }
  float length = horizontal ? group->padding.horizontal() : group->padding.vertical();
  int index = 0;
  bool first = true;
  for (const auto& handle : _visibleElements) {
    QVScrollViewElement* element = handle.Get();
    if (index++ < count - 1 || element == nullptr) continue;
    // Spacing lies between elements, so the first one counted adds none.
    if (!first) length += spacing;
    first = false;
    if (grid != nullptr) {
      length += alongX ? grid->cellSize().x : grid->cellSize().y;
    } else if (const platform::RectTransform* rect = element->RectTransform()) {
      length += alongX ? rect->rect().width : rect->rect().height;
    }
  }
  const platform::RectTransform* view = viewRect();
  const float viewLength = view == nullptr ? 0.0f : (alongX ? view->rect().width : view->rect().height);
  // Works in both directions: scrolling is switched off when the measured length fits, an exact
  // fit included, and on again once it exceeds the view.
  if (_autoLockScrolling) SetEnabled(viewLength < length);
  if (_autoCenterContent) {
    platform::RectTransform* rect = content.Get();
    if (rect == nullptr) return;
    if (viewLength < length) {
      // Content that overflows gets its original anchors back, otherwise it would stay centred and
      // its start would not line up with the view.
      RectTransformExtensions::RestoreAnchorState(*rect, _originalAnchorState);
    } else if (alongX) {
      RectTransformExtensions::CenterOnHorizontalAxis(*rect);
    } else {
      RectTransformExtensions::CenterOnVerticalAxis(*rect);
    }
  }
}

void QVScrollView::EnsureLayoutHasRebuilt() {
  // Forces a canvas update when no layout has been built yet, so that sizes read next are real.
  // During a running rebuild it does nothing, as forcing another from inside would re-enter it.
  if (!m_HasRebuiltLayout && !platform::CanvasUpdateRegistry::IsRebuildingLayout(engine()))
    platform::Canvas::ForceUpdateCanvases(engine());
}

bool QVScrollView::hScrollingNeeded() const {
  // UpdateBounds pads short content to exactly the view's size, so the 0.01 margin keeps rounding
  // from reporting a need to scroll.
  return m_ContentBounds.size.x > m_ViewBounds.size.x + 0.01f;
}
bool QVScrollView::vScrollingNeeded() const {
  return m_ContentBounds.size.y > m_ViewBounds.size.y + 0.01f;
}

}  // namespace ashvale
