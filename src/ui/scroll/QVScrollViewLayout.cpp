// The scrollbar and layout side of the scroll view: the two scrollbars' size, value and
// visibility, the viewport giving up room to a shown scrollbar, and the canvas-update hooks.

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LayoutSchedule.h"
#include "ui/scroll/QVScrollView.h"

namespace ashvale {
namespace {

using platform::Vector2;

// Looks at the immediate parent alone, so a rect nested one level deeper fails the test, and so
// does a null rect.
bool IsDirectChildOf(const platform::RectTransform* rect, const platform::GameObject& parent) {
  return rect != nullptr && rect->transform().parent() == &parent.transform();
}

}  // namespace

void QVScrollView::AttachScrollbarListeners(bool attach) {
  using Listener = platform::SerialEvent<float>::Listener;
  // Both listeners are built the same way whether they are being added or removed, so the removal
  // names the same method and object as the earlier addition.
  const auto hListener = Listener::Bind<&QVScrollView::OnHorizontalScrollbarValue>(this);
  const auto vListener = Listener::Bind<&QVScrollView::OnVerticalScrollbarValue>(this);
  // A repeated request with the same state ends here, which keeps a bar from getting the same
  // listener twice.
  if (attach == m_listenersAttached) return;
  if (platform::Scrollbar* bar = m_HorizontalScrollbar.Get())
    attach ? bar->onValueChanged().AddListener(hListener) : bar->onValueChanged().RemoveListener(hListener);
  if (platform::Scrollbar* bar = m_VerticalScrollbar.Get())
    attach ? bar->onValueChanged().AddListener(vListener) : bar->onValueChanged().RemoveListener(vListener);
  // The flag follows the request and is set even when a bar's handle is empty. A bar assigned
  // later gets its listener through the setters below, which detach and attach again.
  m_listenersAttached = attach;
}

void QVScrollView::SetHorizontalScrollbar(platform::Scrollbar* value) {
  const bool attached = m_listenersAttached;
  // Detaching has to come before the handle changes: afterwards the old bar could no longer be
  // reached and would go on driving this view. A view that was detached stays so.
  AttachScrollbarListeners(false);
  m_HorizontalScrollbar = value;
  if (attached) AttachScrollbarListeners(true);
  SetDirtyCaching();
}

void QVScrollView::SetVerticalScrollbar(platform::Scrollbar* value) {
  const bool attached = m_listenersAttached;
  AttachScrollbarListeners(false);
  m_VerticalScrollbar = value;
  if (attached) AttachScrollbarListeners(true);
  SetDirtyCaching();
}

void QVScrollView::SetHorizontalScrollbarVisibility(ScrollbarVisibility value) {
  m_HorizontalScrollbarVisibility = value;
  // The visibility mode feeds the expand flags that UpdateCachedData works out, so a layout
  // rebuild is requested to have them computed again.
  SetDirtyCaching();
}

void QVScrollView::SetVerticalScrollbarVisibility(ScrollbarVisibility value) {
  m_VerticalScrollbarVisibility = value;
  SetDirtyCaching();
}

void QVScrollView::SetHorizontalScrollbarSpacing(float value) {
  m_HorizontalScrollbarSpacing = value;
  // The spacing is read straight from its field during layout and is part of CurrentLayoutInputs,
  // so no cached value has to be renewed.
  SetDirty();
}

void QVScrollView::SetVerticalScrollbarSpacing(float value) {
  m_VerticalScrollbarSpacing = value;
  SetDirty();
}

// The layout schedule compares what the layout reads (TakeSettingsChange), so marking asks nothing more.
void QVScrollView::SetDirty() {}

// A snapshot of the values the layout depends on. A new setting that the layout reads has to be
// copied here too, or TakeSettingsChange will not notice when it changes.
QVScrollView::LayoutInputs QVScrollView::CurrentLayoutInputs() const {
  LayoutInputs inputs;
  inputs.content = content.Get();
  inputs.view = viewRect();
  inputs.horizontalBar = m_HorizontalScrollbar.Get();
  inputs.verticalBar = m_VerticalScrollbar.Get();
  inputs.horizontalBarRect = m_HorizontalScrollbarRect.Get();
  inputs.verticalBarRect = m_VerticalScrollbarRect.Get();
  inputs.hSliderExpand = m_HSliderExpand;
  inputs.vSliderExpand = m_VSliderExpand;
  inputs.hScrollingNeeded = hScrollingNeeded();
  inputs.vScrollingNeeded = vScrollingNeeded();
  inputs.hSliderHeight = m_HSliderHeight;
  inputs.vSliderWidth = m_VSliderWidth;
  inputs.horizontalSpacing = m_HorizontalScrollbarSpacing;
  inputs.verticalSpacing = m_VerticalScrollbarSpacing;
  return inputs;
}

// Asking consumes the change: the first call returns true because there is no snapshot yet, and a
// second call straight after it returns false unless an input has moved meanwhile.
bool QVScrollView::TakeSettingsChange() {
  const LayoutInputs now = CurrentLayoutInputs();
  if (m_seenLayoutInputs && *m_seenLayoutInputs == now) return false;
  m_seenLayoutInputs = now;
  return true;
}

void QVScrollView::SetDirtyCaching() {
  // An inactive or disabled view registers nothing, so its cached bar data stays as it was until a
  // later rebuild.
  if (!isActiveAndEnabled()) return;
  platform::CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(engine(), *this);
}

void QVScrollView::UpdateScrollbars(const Vector2& offset) {
  if (platform::Scrollbar* bar = m_HorizontalScrollbar.Get()) {
    const float contentWidth = m_ContentBounds.size.x;
    // The handle shows the visible share of the content and shrinks with the offset: a view of
    // 400, an offset of 50 and content of 1000 give 0.35. Content smaller than the view is clamped
    // to 1, and empty content takes 1 without dividing by zero.
    bar->SetSize(contentWidth > 0.0f ? std::clamp((m_ViewBounds.size.x - std::abs(offset.x)) / contentWidth, 0.0f, 1.0f)
                                     : 1.0f);
    bar->SetValue(horizontalNormalizedPosition());
  }
  if (platform::Scrollbar* bar = m_VerticalScrollbar.Get()) {
    const float contentHeight = m_ContentBounds.size.y;
    bar->SetSize(contentHeight > 0.0f
                     ? std::clamp((m_ViewBounds.size.y - std::abs(offset.y)) / contentHeight, 0.0f, 1.0f)
                     : 1.0f);
    bar->SetValue(verticalNormalizedPosition());
  }
}

void QVScrollView::UpdateScrollbarVisibility() {
  // Permanent bars are left as they are. For the others SetActive is called only on a real change
  // of state.
  const auto update = [](platform::Scrollbar* bar, ScrollbarVisibility visibility, bool needed) {
    if (bar == nullptr || visibility == ScrollbarVisibility::Permanent) return;
    if (bar->gameObject().activeSelf() != needed) bar->gameObject().SetActive(needed);
  };
  update(m_VerticalScrollbar.Get(), m_VerticalScrollbarVisibility, vScrollingNeeded());
  update(m_HorizontalScrollbar.Get(), m_HorizontalScrollbarVisibility, hScrollingNeeded());
}

void QVScrollView::UpdateCachedData() {
  const platform::Scrollbar* hBar = m_HorizontalScrollbar.Get();
  const platform::Scrollbar* vBar = m_VerticalScrollbar.Get();
  m_HorizontalScrollbarRect = hBar != nullptr ? hBar->gameObject().GetComponent<platform::RectTransform>() : nullptr;
  m_VerticalScrollbarRect = vBar != nullptr ? vBar->gameObject().GetComponent<platform::RectTransform>() : nullptr;
  // Viewport and bars are fitted together through anchors and size deltas, which are relative to
  // the parent, so expansion needs them all directly under this object. An absent bar counts as
  // fitting and does not block the other one.
  const bool viewIsChild = IsDirectChildOf(viewRect(), gameObject());
  const bool hIsChild = hBar == nullptr || IsDirectChildOf(m_HorizontalScrollbarRect.Get(), gameObject());
  const bool vIsChild = vBar == nullptr || IsDirectChildOf(m_VerticalScrollbarRect.Get(), gameObject());
  const bool allChildren = viewIsChild && hIsChild && vIsChild;
  m_HSliderExpand = allChildren && m_HorizontalScrollbarRect &&
                    m_HorizontalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
  m_VSliderExpand = allChildren && m_VerticalScrollbarRect &&
                    m_VerticalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
  m_HSliderHeight = m_HorizontalScrollbarRect ? m_HorizontalScrollbarRect.Get()->rect().height : 0.0f;
  m_VSliderWidth = m_VerticalScrollbarRect ? m_VerticalScrollbarRect.Get()->rect().width : 0.0f;
}

// The dependence is crosswise: the vertical bar's expand flag and width decide how long the
// horizontal bar is, and the reverse. With anchors at 0 and 1, a bar width of 20 and a spacing of
// 4 give a size delta of -24, so the horizontal bar ends 24 short of the parent's width.
void QVScrollView::UpdateScrollbarLayout() {
  if (m_VSliderExpand && m_HorizontalScrollbar) {
    if (platform::RectTransform* bar = m_HorizontalScrollbarRect.Get()) {
      bar->SetAnchorMin({0.0f, bar->anchorMin().y});
      bar->SetAnchorMax({1.0f, bar->anchorMax().y});
      bar->SetAnchoredPosition({0.0f, bar->anchoredPosition().y});
      bar->SetSizeDelta(
          {vScrollingNeeded() ? -(m_VSliderWidth + m_VerticalScrollbarSpacing) : 0.0f, bar->sizeDelta().y});
    }
  }
  if (m_HSliderExpand && m_VerticalScrollbar) {
    if (platform::RectTransform* bar = m_VerticalScrollbarRect.Get()) {
      bar->SetAnchorMin({bar->anchorMin().x, 0.0f});
      bar->SetAnchorMax({bar->anchorMax().x, 1.0f});
      bar->SetAnchoredPosition({bar->anchoredPosition().x, 0.0f});
      bar->SetSizeDelta(
          {bar->sizeDelta().x, hScrollingNeeded() ? -(m_HSliderHeight + m_HorizontalScrollbarSpacing) : 0.0f});
    }
  }
}

void QVScrollView::CalculateLayoutInput(int axis) {
  // The scroll view asks nothing of the layout it sits in.
  SetLayoutInputForAxis(-1.0f, -1.0f, -1.0f, axis);
}

// Axis 0 settles the viewport in both directions. Axis 1 comes after it, because the bars are
// fitted to that result and the bounds are taken from the final rects.
void QVScrollView::SetLayout(int axis) {
  platform::RectTransform* view = viewRect();
  if (axis == 0) {
    if (!(m_HSliderExpand || m_VSliderExpand) || view == nullptr) return;
    // The pass tries the full size out first, so every pass moves rects even where it ends where it
    // began: those moves are kept quiet, and only a pass that ends elsewhere notes its change.
    CollectLaidOutRects(m_rectsBefore);
    {
      // Lives for this block only, so the size change below is noted after the quiet period has
      // ended.
      const platform::LayoutSchedule::QuietRectChanges quiet;
      LayOutViewport(*view);
    }
    CollectLaidOutRects(m_rectsAfter);
    if (m_rectsAfter != m_rectsBefore) platform::LayoutSchedule::NoteSizeChange(*this);
    return;
  }
  UpdateScrollbarLayout();
  if (view != nullptr) {
    const platform::Rect rect = view->rect();
    // A rect holds its corner and the bounds hold their centre: x = -200 with width 400 becomes
    // centre 0 and size 400.
    m_ViewBounds = {{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}, {rect.width, rect.height}};
  }
  m_ContentBounds = GetBounds();
}

void QVScrollView::LayOutViewport(platform::RectTransform& view) {
  const auto rebuildContent = [this] {
    if (platform::RectTransform* rect = content.Get()) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  };
  const auto recompute = [this, &view] {
    const platform::Rect rect = view.rect();
    m_ViewBounds = {{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}, {rect.width, rect.height}};
    m_ContentBounds = GetBounds();
  };
  // Back to the parent's full size first; otherwise a viewport narrowed by an earlier pass would
  // stay narrow once its bar is no longer needed.
  view.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  view.SetSizeDelta({0.0f, 0.0f});
  view.SetAnchoredPosition({0.0f, 0.0f});
  rebuildContent();
  recompute();
  if (m_VSliderExpand && vScrollingNeeded()) {
    // A narrower viewport can change the content's height, so the content is laid out again before
    // the bounds are taken.
    view.SetSizeDelta({-(m_VSliderWidth + m_VerticalScrollbarSpacing), view.sizeDelta().y});
    rebuildContent();
    recompute();
  }
  if (m_HSliderExpand && hScrollingNeeded()) {
    view.SetSizeDelta({view.sizeDelta().x, -(m_HSliderHeight + m_HorizontalScrollbarSpacing)});
    recompute();
  }
  // Shortening the viewport can make the vertical bar necessary after all. Content of 410 by 290
  // in a view of 400 by 300, with bars 20 thick and no spacing, first needs just the horizontal
  // bar; the height drops to 280, 290 no longer fits, and the width is reduced here.
  if (m_VSliderExpand && vScrollingNeeded() && view.sizeDelta().x == 0.0f && view.sizeDelta().y < 0.0f)
    view.SetSizeDelta({-(m_VSliderWidth + m_VerticalScrollbarSpacing), view.sizeDelta().y});
}

namespace {

// The anchors, pivot, position and size of every rect transform in the tree, in child order.
void CollectRects(const platform::Transform& at, std::vector<float>& fields) {
  // Each rect transform adds ten floats; a transform without one adds none, but its children are
  // still visited.
  if (const auto* rect = at.gameObject().GetComponent<platform::RectTransform>()) {
    for (const platform::Vector2& v :
         {rect->anchorMin(), rect->anchorMax(), rect->pivot(), rect->anchoredPosition(), rect->sizeDelta()}) {
      fields.push_back(v.x);
      fields.push_back(v.y);
    }
  }
  for (const platform::Transform* child : at.children()) CollectRects(*child, fields);
}

// A transform counts as below itself.
bool IsBelow(const platform::Transform& at, const platform::Transform& top) {
  for (const platform::Transform* t = &at; t != nullptr; t = t->parent())
    if (t == &top) return true;
  return false;
}

}  // namespace

void QVScrollView::CollectLaidOutRects(std::vector<float>& fields) const {
  fields.clear();
  const platform::RectTransform* view = viewRect();
  if (view != nullptr) CollectRects(view->transform(), fields);
  // Content inside the viewport's tree was collected with it, so it is added separately only when
  // it lies elsewhere.
  if (const platform::RectTransform* rect = content.Get(); rect && !(view && IsBelow(rect->transform(), view->transform())))
    CollectRects(rect->transform(), fields);
}

void QVScrollView::Rebuild(platform::CanvasUpdate executing) {
  if (executing == platform::CanvasUpdate::Prelayout) {
    UpdateCachedData();
  } else if (executing == platform::CanvasUpdate::PostLayout) {
    // The bounds come first because UpdateScrollbars divides by them. The zero offset gives the
    // bars their full proportional size.
    UpdateBounds();
    UpdateScrollbars({});
    UpdatePrevData();
    m_HasRebuiltLayout = true;
  }
}

}  // namespace ashvale
