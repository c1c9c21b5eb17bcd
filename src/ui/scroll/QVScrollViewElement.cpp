/*
 * Binds a data item to a reusable list element and tracks how far that element lies inside the
 * scroll view's viewport. Tracking is opt-in through CheckForViewportVisibility: Awake then asks
 * for late updates, and UpdateViewportVisibility compares the element's world corners with those
 * cached by the view. Changes of the tracked state are passed on through
 * OnViewportVisibilityChanged, while new data or disabling puts the element back to NotInViewport.
 */
#include "ui/scroll/QVScrollViewElement.h"

#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/scroll/QVScrollView.h"

namespace ashvale {
namespace {

using Visibility = QVScrollViewElement::ViewportVisibility;

// Both ends count as inside, so an element flush with the viewport's edge is still fully in view.
bool Within(float value, float low, float high) {
  return value >= low && value <= high;
}

}  // namespace

void QVScrollViewElement::Awake() {
  // Only tracking elements take part in the frame; the others cost nothing per frame.
  if (CheckForViewportVisibility()) SetTicks(platform::Ticks::LateUpdate);
}

platform::RectTransform* QVScrollViewElement::RectTransform() {
  // Only a successful lookup is kept; while the component is missing, each call searches again.
  if (!_rectTransform) _rectTransform = gameObject().GetComponent<platform::RectTransform>();
  return _rectTransform.Get();
}

platform::LayoutElement* QVScrollViewElement::LayoutElement() {
  if (!_layoutElement) _layoutElement = gameObject().GetComponent<platform::LayoutElement>();
  return _layoutElement.Get();
}

float QVScrollViewElement::GetHeight() {
  // The size comes from the layout element's minimum, not from the rect, so it is available before
  // any layout pass has run.
  if (const platform::LayoutElement* layout = LayoutElement()) return layout->minHeight;
  platform::EngineLog::LogError("QVScrollViewElement: '" + gameObject().Name() +
                                "' has no layout element for its height");
  return 0.0f;
}

float QVScrollViewElement::GetWidth() {
  if (const platform::LayoutElement* layout = LayoutElement()) return layout->minWidth;
  platform::EngineLog::LogError("QVScrollViewElement: '" + gameObject().Name() +
                                "' has no layout element for its width");
  return 0.0f;
}

void QVScrollViewElement::SetData(std::shared_ptr<QVScrollViewElementData> data) {
  _data = std::move(data);
  // Resetting first makes a recycled element earn its visibility again for the new item. The hook
  // already sees the new data here, but runs before Render has drawn it.
  if (_visibilityState != Visibility::NotInViewport) {
    _visibilityState = Visibility::NotInViewport;
    OnViewportVisibilityChanged();
  }
  Render();
}

QVScrollViewElement::ViewportVisibility QVScrollViewElement::VisibilityState() {
  // An element that does not track counts as fully visible. The state is written directly, so no
  // hook runs.
  if (!CheckForViewportVisibility()) _visibilityState = Visibility::FullyInViewport;
  return _visibilityState;
}

void QVScrollViewElement::SetVisibilityState(ViewportVisibility state) {
  if (state == _visibilityState) return;
  _visibilityState = state;
  OnViewportVisibilityChanged();
}

QVScrollView* QVScrollViewElement::ScrollView() {
  if (!_scrollView) _scrollView = GetParentScrollView();
  return _scrollView.Get();
}

QVScrollView* QVScrollViewElement::GetParentScrollView() const {
  // The search starts at the parent, so a view on this same object is passed over, and the nearest
  // one above wins.
  for (const platform::Transform* t = transform().parent(); t != nullptr; t = t->parent())
    if (QVScrollView* view = t->gameObject().GetComponent<QVScrollView>()) return view;
  return nullptr;
}

void QVScrollViewElement::UpdateViewportVisibility() {
  if (!CheckForViewportVisibility()) return;
  QVScrollView* view = ScrollView();
  const platform::RectTransform* rect = RectTransform();
  if (view == nullptr || rect == nullptr) return;
  _elementCorners = rect->GetWorldCorners();
  const std::array<platform::Vector3, 4> viewport = view->ViewportWorldCorners();
  // Corners: lower left, upper left, upper right, lower right.
  float low = _elementCorners[0].y;
  float high = _elementCorners[1].y;
  float viewLow = viewport[0].y;
  float viewHigh = viewport[1].y;
  if (view->horizontal) {
    low = _elementCorners[0].x;
    high = _elementCorners[3].x;
    viewLow = viewport[0].x;
    viewHigh = viewport[3].x;
  }
  // Counts the edges inside the viewport. With a view from 0 to 100, an element from 90 to 120 has
  // one edge inside and becomes InViewport.
  const int inside = (Within(low, viewLow, viewHigh) ? 1 : 0) + (Within(high, viewLow, viewHigh) ? 1 : 0);
  Visibility next = Visibility::NotInViewport;
  if (inside == 2) {
    next = Visibility::FullyInViewport;
  } else if (inside == 1) {
    next = Visibility::InViewport;
  } else {
    // The edges' world coordinates are scaled; the range does not grow about the viewport's centre.
    const float extendedLow = viewLow * kExtendedViewportScale;
    const float extendedHigh = viewHigh * kExtendedViewportScale;
    if (Within(low, extendedLow, extendedHigh) || Within(high, extendedLow, extendedHigh))
      next = Visibility::InExtendedViewport;
  }
  if (next > _visibilityState) {
    // Rising visits every state in between, while falling jumps straight down: a rise of three
    // calls the hook three times, a fall of three once. The step adds 1 to the enum's number, so
    // its values must stay consecutive.
    while (_visibilityState < next) {
      _visibilityState = static_cast<Visibility>(static_cast<int>(_visibilityState) + 1);
      OnViewportVisibilityChanged();
    }
  } else if (next < _visibilityState) {
    _visibilityState = next;
    OnViewportVisibilityChanged();
  }
}

void QVScrollViewElement::OnDisable() {
  if (!CheckForViewportVisibility() || _visibilityState == Visibility::NotInViewport) return;
  // The state is set before the hook runs, so a handler that reads it sees the new value.
  _visibilityState = Visibility::NotInViewport;
  OnViewportVisibilityChanged();
}

}  // namespace ashvale
