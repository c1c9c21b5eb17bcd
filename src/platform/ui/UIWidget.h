#pragma once

#include <memory>
#include <optional>

#include "platform/engine/Component.h"

namespace platform {

// A widget of the older UI toolkit as far as effects drawn beside it need it: the render queue of the
// draw call it is batched into, none until the toolkit has batched it. Headless: set by its owner.
class UIWidget : public Component {
 public:
  UIWidget() : Component(Ticks::None) {}

  std::optional<int> drawCallRenderQueue() const { return m_drawCallRenderQueue; }
  void SetDrawCallRenderQueue(std::optional<int> queue) { m_drawCallRenderQueue = queue; }
  // The widget's width in interface units.
  int width() const { return m_width; }
  void SetWidth(int width) { m_width = width; }

  // The widget's edges held to its parent's: left and right in pixels from the parent's left edge,
  // bottom and top from the parent's bottom edge. Headless: kept as set.
  struct EdgeAnchors {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    bool operator==(const EdgeAnchors&) const = default;
  };
  const std::optional<EdgeAnchors>& anchors() const { return m_anchors; }
  void SetAnchors(EdgeAnchors anchors) { m_anchors = anchors; }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<UIWidget>();
    copy->m_drawCallRenderQueue = m_drawCallRenderQueue;
    copy->m_anchors = m_anchors;
    copy->m_width = m_width;
    return copy;
  }

 private:
  std::optional<int> m_drawCallRenderQueue;
  std::optional<EdgeAnchors> m_anchors;
  int m_width = 100;
};

// The root of a UI hierarchy of the older toolkit; what lies below it is drawn by the UI cameras.
class UIRoot final : public Component {
 public:
  UIRoot() : Component(Ticks::None) {}
  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<UIRoot>(); }
};

}  // namespace platform
