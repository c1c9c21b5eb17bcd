#pragma once

#include <array>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui/scroll/QVScrollViewElementData.h"

namespace platform {
class LayoutElement;
class RectTransform;
}  // namespace platform

namespace ashvale {

class QVScrollView;

// The base of every element template of a scroll view: the view binds a data item to it, activates
// and deactivates it and parks it in its pool. A subclass that turns CheckForViewportVisibility on
// also follows, after every frame's updates, how much of it lies inside the scroll view's viewport.
class QVScrollViewElement : public platform::Component {
 public:
  // Ordered: a higher value means more of the element is visible.
  enum class ViewportVisibility { NotInViewport = 0, InExtendedViewport = 1, InViewport = 2, FullyInViewport = 3 };

  // The viewport's edges are scaled by this (as world coordinates) for the extended range.
  static constexpr float kExtendedViewportScale = 1.2f;

  // Whether the element tracks its visibility; off in the base class.
  virtual bool CheckForViewportVisibility() const { return false; }
  // Draws the bound item.
  virtual void Render() = 0;
  // The element starts or stops showing items (taken from or put back into the pool).
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  // The layout element's minimum height or width (list-mode templates carry a layout element);
  // 0, logged, without one.
  virtual float GetHeight();
  virtual float GetWidth();

  platform::RectTransform* RectTransform();
  platform::LayoutElement* LayoutElement();

  const std::shared_ptr<QVScrollViewElementData>& Data() const { return _data; }
  // Binds the item: a tracked visibility starts again from NotInViewport (its hook already sees
  // the new item), then the item is drawn.
  void SetData(std::shared_ptr<QVScrollViewElementData> data);

  // Without tracking the element always reads FullyInViewport.
  ViewportVisibility VisibilityState();
  void SetVisibilityState(ViewportVisibility state);

  // The scroll view above the element, found on first use.
  QVScrollView* ScrollView();
  // The first scroll view on the element's parents, nearest first.
  QVScrollView* GetParentScrollView() const;

  // Compares the element's edges with the scroll view's viewport on its movement axis and steps the
  // state towards the result (one step and one hook call at a time upwards, at once downwards).
  void UpdateViewportVisibility();

 protected:
  QVScrollViewElement() : platform::Component(platform::Ticks::None) {}

  // Called after every change of the visibility state.
  virtual void OnViewportVisibilityChanged() {}

  void Awake() override;
  void LateUpdate() override { UpdateViewportVisibility(); }
  void OnDisable() override;

 private:
  platform::Handle<platform::LayoutElement> _layoutElement;
  platform::Handle<platform::RectTransform> _rectTransform;
  std::shared_ptr<QVScrollViewElementData> _data;
  std::array<platform::Vector3, 4> _elementCorners{};
  ViewportVisibility _visibilityState = ViewportVisibility::NotInViewport;
  platform::Handle<QVScrollView> _scrollView;
};

}  // namespace ashvale
