/*
 * Holds the pointer state shared by the clickable controls, and the button, toggle and slider
 * built on it. Pointer events set two flags, from which the selection state is worked out on
 * request, together with whether the control is interactable. The controls act on the left button
 * while AcceptsPointer agrees, then route changes through one setter that updates the visuals
 * before listeners are called.
 */
#include "platform/ui/Selectable.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace platform {

// --- Selectable ---

bool Selectable::IsInteractable() const {
  if (!m_interactable) return false;
  // Walks from this object to the root. A disabled group is passed over entirely, including its
  // ignoreParentGroups. An enabled one that isn't interactable blocks the control, and this is
  // tested before ignoreParentGroups can end the walk.
  for (const Transform* at = &transform(); at; at = at->parent()) {
    const CanvasGroup* group = at->gameObject().GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    if (!group->interactable()) return false;
    if (group->ignoreParentGroups()) break;
  }
  return true;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order is the precedence. A press dragged off the control shows Normal, and Pressed again
  // when the pointer returns, because m_pointerDown lasts until the release.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (m_pointerDown && m_pointerInside) return SelectionState::Pressed;
  if (m_pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) { m_pointerInside = true; }

void Selectable::OnPointerExit(PointerEventData&) { m_pointerInside = false; }

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left && AcceptsPointer()) m_pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  // Unlike the press, the release doesn't ask AcceptsPointer, so a control that became blocked
  // while held doesn't stay pressed.
  if (eventData.button == PointerButton::Left) m_pointerDown = false;
}

void Selectable::OnDisable() {
  // Clears both flags, so a control disabled under the pointer doesn't come back highlighted or
  // pressed.
  m_pointerInside = false;
  m_pointerDown = false;
}

// --- Button ---

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !AcceptsPointer()) return;
  m_onClick.Invoke();
}

// The listeners stay with the original: they are bound to its objects.
std::unique_ptr<Component> Button::CloneComponent() const {
  auto copy = std::make_unique<Button>();
  CopySelectableStateTo(*copy);
  return copy;
}

// --- Toggle ---

void Toggle::SetIsOn(bool value) {
  if (value == m_isOn) return;
  // State and graphic are updated before the event, so a listener reading the toggle finds the new
  // value.
  m_isOn = value;
  ShowGraphic();
  m_onValueChanged.Invoke(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  // Refreshes the graphic even when the value is the same.
  m_isOn = value;
  ShowGraphic();
}

void Toggle::SetGraphic(Graphic* graphic) {
  m_graphic = graphic;
  ShowGraphic();
}

void Toggle::ShowGraphic() const {
  // The mark is hidden through its alpha, which leaves its object active.
  if (Graphic* shown = m_graphic.Get()) shown->SetCanvasRendererAlpha(m_isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !AcceptsPointer()) return;
  // Goes through SetIsOn, so a click notifies listeners as a change from code does.
  SetIsOn(!m_isOn);
}

std::unique_ptr<Component> Toggle::CloneComponent() const {
  auto copy = std::make_unique<Toggle>();
  CopySelectableStateTo(*copy);
  copy->m_isOn = m_isOn;
  copy->m_graphic = m_graphic;
  return copy;
}

// --- Slider ---

void Slider::SetRange(float minValue, float maxValue) {
  m_minValue = minValue;
  m_maxValue = maxValue;
  // Setting the current value again fits it to the new limits: 8 in a range of 0 to 5 becomes 5
  // and is reported. A value that still fits raises no event, but its handle moves because its
  // share changed.
  Set(m_value, true);
}

void Slider::SetWholeNumbers(bool value) {
  m_wholeNumbers = value;
  Set(m_value, true);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A descending range works: from 10 down to 0, the value 4
  // has the share (4 - 10) / (0 - 10) = 0.6.
  if (m_maxValue == m_minValue) return 0.0f;
  const float share = (m_value - m_minValue) / (m_maxValue - m_minValue);
  return share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
}

void Slider::SetNormalizedValue(float share) {
  // NaN fails both comparisons and would pass through the clamp, so it is caught first.
  share = std::isnan(share) ? 0.0f : (share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share));
  SetValue(m_minValue + (m_maxValue - m_minValue) * share);
}

void Slider::SetFillRect(RectTransform* rect) {
  m_fillRect = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  m_handleRect = rect;
  UpdateVisuals();
}

void Slider::Set(float value, bool notify) {
  // NaN is replaced before the clamp, which couldn't catch it, and would otherwise differ from
  // itself and count as a change each time.
  if (std::isnan(value)) value = m_minValue;
  // The limits may be given in either order, so they are sorted for the clamp.
  const float low = m_minValue < m_maxValue ? m_minValue : m_maxValue;
  const float high = m_minValue < m_maxValue ? m_maxValue : m_minValue;
  value = value < low ? low : (value > high ? high : value);
  if (m_wholeNumbers) value = std::round(value);
  const bool changed = value != m_value;
  m_value = value;
  // Runs even for an unchanged value, because SetRange relies on it to redraw after the limits
  // move.
  UpdateVisuals();
  if (changed && notify) m_onValueChanged.Invoke(m_value);
}

void Slider::UpdateVisuals() const {
  const float share = normalizedValue();
  const float at = ReverseValue() ? 1.0f - share : share;
  const bool horizontal = AxisIndex() == 0;
  if (RectTransform* fill = m_fillRect.Get()) {
    Image* filled = fill->gameObject().GetComponent<Image>();
    if (filled && filled->type() == Image::Type::Filled) {
      // A filled image receives the plain share, not the reversed one, and its anchors are left
      // alone.
      filled->SetFillAmount(share);
    } else {
      Vector2 min{0.0f, 0.0f};
      Vector2 max{1.0f, 1.0f};
      // The fill grows from one fixed end by moving the opposite edge. At share 0.3 it covers 0 to
      // 0.3, or 0.7 to 1 when reversed.
      float& moved = ReverseValue() ? (horizontal ? min.x : min.y) : (horizontal ? max.x : max.y);
      moved = at;
      fill->SetAnchors(min, max);
    }
  }
  // Both anchors meet at one point along the axis, so the handle's length there comes from its
  // sizeDelta alone.
  if (RectTransform* handle = m_handleRect.Get()) {
    Vector2 min{0.0f, 0.0f};
    Vector2 max{1.0f, 1.0f};
    (horizontal ? min.x : min.y) = at;
    (horizontal ? max.x : max.y) = at;
    handle->SetAnchors(min, max);
  }
}

void Slider::SetFromPointer(const Vector2& screenPoint) {
  RectTransform* area = nullptr;
  // Takes the handle's parent first, then the fill's if that gave no rectangle; the shares are
  // measured in the area where these parts are anchored.
  for (RectTransform* part : {m_handleRect.Get(), m_fillRect.Get()}) {
    if (area || !part || !part->transform().parent()) continue;
    area = part->transform().parent()->gameObject().GetComponent<RectTransform>();
  }
  if (!area) area = gameObject().GetComponent<RectTransform>();
  if (!area) return;
  const std::optional<Vector2> local = area->ScreenPointToLocalPoint(screenPoint);
  const Rect rect = area->rect();
  const bool horizontal = AxisIndex() == 0;
  const float size = horizontal ? rect.width : rect.height;
  if (!local || size <= 0.0f) return;
  // Local coordinates are relative to the pivot, so the rectangle's own start is subtracted. With
  // a width of 200 and x at -100, a point at -40 gives 60 / 200 = 0.3.
  float share = ((horizontal ? local->x : local->y) - (horizontal ? rect.x : rect.y)) / size;
  if (ReverseValue()) share = 1.0f - share;
  SetNormalizedValue(share);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  // The base records the press for the selection state; the value then jumps to the pointer at
  // once, without waiting for a drag.
  Selectable::OnPointerDown(eventData);
  if (eventData.button == PointerButton::Left && AcceptsPointer()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left && AcceptsPointer()) SetFromPointer(eventData.position);
}

std::unique_ptr<Component> Slider::CloneComponent() const {
  // Fields are assigned directly, not through the setters, so no event is raised and the shared
  // parts aren't redrawn. Listeners aren't copied.
  auto copy = std::make_unique<Slider>();
  CopySelectableStateTo(*copy);
  copy->m_minValue = m_minValue;
  copy->m_maxValue = m_maxValue;
  copy->m_wholeNumbers = m_wholeNumbers;
  copy->m_direction = m_direction;
  copy->m_value = m_value;
  copy->m_fillRect = m_fillRect;
  copy->m_handleRect = m_handleRect;
  return copy;
}

}  // namespace platform
