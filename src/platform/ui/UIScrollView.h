#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// The older toolkit's scroll view on a panel object: the panel shows a window of clipSize around
// its origin shifted by clipOffset; scrolling moves the object (and its content with it) and the
// window the opposite way, so the window stays on the screen while the content passes under it.
// The content is every toolkit widget below the object.
class UIScrollView final : public Component {
 public:
  enum class ScrollBars { Update, Keep };

  UIScrollView() : Component(Ticks::None) {}

  Vector2 clipSize{400.0f, 400.0f};
  Vector2 clipOffset() const { return m_clipOffset; }

  // The content's bounds in the object's local space; none (a zero rect) without widgets.
  Rect bounds() const;
  // Puts the content at that share of its scrollable range on each axis: (0, 0) its upper left
  // corner flush with the window's, (1, 1) its lower right. Content smaller than the window on an
  // axis is centred there. The scroll view has no scroll bars of its own, so both forms move alike.
  void SetDragAmount(float x, float y, ScrollBars scrollBars);
  // The content back flush with the window's upper left corner.
  void ResetPosition() { SetDragAmount(0.0f, 0.0f, ScrollBars::Update); }
  // Puts the window's centre on that point of the object's local space, wherever the content is.
  void CenterOnLocalPoint(const Vector2& point);

  std::unique_ptr<Component> CloneComponent() const override;

 private:
  Vector2 m_clipOffset;
};

}  // namespace platform
