/*
 * Two components that copy a size from one UI object to another in LateUpdate, after the frame's
 * ordinary updates. Each axis has its own flag, and an axis that is not controlled keeps the value
 * read from the target. Source and target are looked up through handles each frame, and nothing is
 * written while either is missing.
 */
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

// Keeps a box collider as large as an older-toolkit sprite on the axes the sprite controls.
class BoxColliderNguiSizeFitter final : public platform::Component {
 public:
  BoxColliderNguiSizeFitter(platform::UISprite* uiSprite, platform::BoxCollider* boxCollider, bool spriteControlsWidth,
                            bool spriteControlsHeight)
      : platform::Component(platform::Ticks::LateUpdate),
        _uiSprite(uiSprite),
        _boxCollider(boxCollider),
        _spriteControlsWidth(spriteControlsWidth),
        _spriteControlsHeight(spriteControlsHeight) {}

 protected:
  void LateUpdate() override {
    platform::UISprite* sprite = _uiSprite.Get();
    platform::BoxCollider* collider = _boxCollider.Get();
    if (!sprite || !collider) return;
    const platform::Vector3 size = collider->size();
    // Depth is carried over from the collider: a 120 by 40 sprite that controls only the width
    // turns (10, 10, 1) into (120, 10, 1).
    collider->SetSize({_spriteControlsWidth ? static_cast<float>(sprite->width()) : size.x,
                       _spriteControlsHeight ? static_cast<float>(sprite->height()) : size.y, size.z});
  }

 private:
  platform::Handle<platform::UISprite> _uiSprite;
  platform::Handle<platform::BoxCollider> _boxCollider;
  bool _spriteControlsWidth;
  bool _spriteControlsHeight;
};

// Keeps a rectangle as large as one child on the axes the child controls, at least as high as its
// layout element's minimum height.
class ChildContentSizeFitter final : public platform::Component {
 public:
  // With both flags off, only the layout element's minimum height can still change the rectangle.
  struct Axes {
    bool _childControlsWidth = false;
    bool _childControlsHeight = false;
  };

  ChildContentSizeFitter(platform::RectTransform* myTransform, platform::RectTransform* childTransform, Axes axes,
                         platform::LayoutElement* layoutElement = nullptr)
      : platform::Component(platform::Ticks::LateUpdate),
        _myTransform(myTransform),
        _childTransform(childTransform),
        _axes(axes),
        _layoutElement(layoutElement) {}

 protected:
  void LateUpdate() override {
    platform::RectTransform* mine = _myTransform.Get();
    platform::RectTransform* child = _childTransform.Get();
    if (!mine || !child) return;
    const platform::Vector2 own = mine->sizeDelta();
    const platform::Vector2 childSize = child->sizeDelta();
    platform::Vector2 size{_axes._childControlsWidth ? childSize.x : own.x,
                           _axes._childControlsHeight ? childSize.y : own.y};
    // The minimum applies whether or not the child controls the height: a child 30 high with a
    // minHeight of 50 gives 50. When the child does not control the height, the raised value is
    // written back and becomes the rectangle's own height for the next frame.
    if (const platform::LayoutElement* element = _layoutElement.Get(); element && size.y < element->minHeight)
      size.y = element->minHeight;
    mine->SetSizeDelta(size);
  }

 private:
  platform::Handle<platform::RectTransform> _myTransform;
  platform::Handle<platform::RectTransform> _childTransform;
  Axes _axes;
  // Optional: without an element no minimum is applied.
  platform::Handle<platform::LayoutElement> _layoutElement;
};

}  // namespace ashvale
