/*
 * Turns a value and a size, both 0 to 1, into the anchors of a handle, and a pointer position back
 * into a value. Presses and drags go through SetFromPointer to SetValue and end in Set, which
 * clamps, stores, redraws and then notifies. UpdateVisuals and SetFromPointer must stay inverse to
 * each other, including for reversed directions, or the handle would leave the pointer.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>
#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace platform {

void Scrollbar::SetSize(float size) {
  // The value stays as it is and no event is raised; the handle is just laid out again.
  m_size = std::clamp(size, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::SetValue(float value) {
  Set(value, true);
}
void Scrollbar::SetValueWithoutNotify(float value) {
  Set(value, false);
}

void Scrollbar::Set(float value, bool notify) {
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  // An unchanged value ends here, so listeners hear real changes, and one that sets the same value
  // again causes no loop.
  if (clamped == m_value) return;
  m_value = clamped;
  UpdateVisuals();
  if (notify) m_onValueChanged.Invoke(m_value);
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
  m_handleRect = rect;
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() const {
  RectTransform* handle = m_handleRect.Get();
  if (!handle) return;
  // The handle spans `size` of the area, starting at value * (1 - size).
  const float start = m_value * (1.0f - m_size);
  // At value 0.25 and size 0.2, start is 0.2 and the handle spans 0.2 to 0.4. Reversed, it starts
  // at 1 - 0.2 - 0.2 = 0.6 and spans 0.6 to 0.8.
  const float from = Reversed() ? 1.0f - start - m_size : start;
  Vector2 min{0.0f, 0.0f};
  Vector2 max{1.0f, 1.0f};
  if (AxisIndex() == 0) {
    min.x = from;
    max.x = from + m_size;
  } else {
    min.y = from;
    max.y = from + m_size;
  }
  handle->SetAnchors(min, max);
}

void Scrollbar::SetFromPointer(const Vector2& screenPoint) {
  // The handle's anchors are shares of its parent, so the pointer is measured in that rectangle,
  // with this object's own as the fallback.
  const RectTransform* area = nullptr;
  if (const RectTransform* handle = m_handleRect.Get(); handle && handle->transform().parent())
    area = handle->transform().parent()->gameObject().GetComponent<RectTransform>();
  if (!area) area = gameObject().GetComponent<RectTransform>();
  if (!area) return;
  const std::optional<Vector2> local = area->ScreenPointToLocalPoint(screenPoint);
  const Rect rect = area->rect();
  const bool horizontal = AxisIndex() == 0;
  // The handle's travel, not the full length. At size 1 it is zero and there is nothing to drag.
  const float length = (horizontal ? rect.width : rect.height) * (1.0f - m_size);
  if (!local || length <= 0.0f) return;
  const float handleHalf = (horizontal ? rect.width : rect.height) * m_size * 0.5f;
  // Subtracting half the handle centres it on the pointer. In an area of 200 with size 0.2, a
  // point 100 from the start gives (100 - 20) / 160 = 0.5. Results outside 0 to 1 are clamped in
  // Set.
  float share = ((horizontal ? local->x : local->y) - (horizontal ? rect.x : rect.y) - handleHalf) / length;
  if (Reversed()) share = 1.0f - share;
  SetValue(share);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button == PointerButton::Left && AcceptsPointer()) SetFromPointer(eventData.position);
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left && AcceptsPointer()) SetFromPointer(eventData.position);
}

std::unique_ptr<Component> Scrollbar::CloneComponent() const {
  // The fields are copied directly, so cloning raises no event; the listeners aren't copied.
  auto copy = std::make_unique<Scrollbar>();
  CopySelectableStateTo(*copy);
  copy->m_direction = m_direction;
  copy->m_size = m_size;
  copy->m_value = m_value;
  copy->m_handleRect = m_handleRect;
  return copy;
}

}  // namespace platform
