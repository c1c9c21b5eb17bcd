#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvents.h"

namespace platform {

// The engine UI's scrollbar: a handle whose length is `size` (the share of the content shown, 0 to
// 1) placed along its rectangle by `value` (0 to 1). Dragging the handle, or pressing beside it,
// changes the value; onValueChanged hears every change.
class Scrollbar final : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Scrollbar() = default;

  Direction direction() const { return m_direction; }
  void SetDirection(Direction direction) { m_direction = direction; }
  float size() const { return m_size; }
  void SetSize(float size);
  float value() const { return m_value; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  RectTransform* handleRect() const { return m_handleRect.Get(); }
  void SetHandleRect(RectTransform* rect);
  SerialEvent<float>& onValueChanged() { return m_onValueChanged; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  std::unique_ptr<Component> CloneComponent() const override;

 private:
  void Set(float value, bool notify);
  void UpdateVisuals() const;
  void SetFromPointer(const Vector2& screenPoint);
  int AxisIndex() const {
    return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1;
  }
  bool Reversed() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }

  Direction m_direction = Direction::LeftToRight;
  float m_size = 0.2f;
  float m_value = 0.0f;
  Handle<RectTransform> m_handleRect;
  SerialEvent<float> m_onValueChanged;
};

}  // namespace platform
