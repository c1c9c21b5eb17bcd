/*
 * Runs the older toolkit's button and slider from pointer events, both reacting only while active
 * and while their object's collider is enabled. The button keeps hover and press flags and works
 * out its state from them when asked. The slider turns a pressed or dragged screen point into a
 * share of its background's rectangle and hands it to SetValue, which limits it, moves the visuals
 * and then tells the listeners.
 */
#include "platform/ui/UIButton.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISpace.h"

namespace platform {

// --- UIButton ---

bool UIButton::isEnabled() const {
  if (!isActiveAndEnabled()) return false;
  const BoxCollider* collider = gameObject().GetComponent<BoxCollider>();
  return collider && collider->enabled();
}

void UIButton::SetIsEnabled(bool value) {
  // Leaves the component's own switch alone, so a button disabled there stays disabled even after
  // true is passed.
  if (BoxCollider* collider = gameObject().GetComponent<BoxCollider>()) collider->SetEnabled(value);
}

UIButton::State UIButton::state() const {
  // The order sets the rank: disabled hides both flags, and a press hides the hover.
  if (!isEnabled()) return State::Disabled;
  if (m_pressed) return State::Pressed;
  if (m_hovered) return State::Hover;
  return State::Normal;
}

void UIButton::OnPointerEnter(PointerEventData&) { m_hovered = true; }

void UIButton::OnPointerExit(PointerEventData&) {
  m_hovered = false;
  // Leaving ends the press, so coming back with the pointer still held shows Hover until the next
  // press.
  m_pressed = false;
}

void UIButton::OnPointerDown(PointerEventData&) { m_pressed = isEnabled(); }

void UIButton::OnPointerUp(PointerEventData&) { m_pressed = false; }

void UIButton::OnPointerClick(PointerEventData&) {
  if (!isEnabled()) return;
  // Kept so that nested clicks unwind: if A's handler clicks B, current is B during that call,
  // then A again, then what it was before A.
  UIButton* previous = s_current;
  s_current = this;
  m_onClick.Invoke();
  s_current = previous;
}

// Without this, flags set before the switch-off would still show after the button is enabled
// again.
void UIButton::OnDisable() {
  m_hovered = false;
  m_pressed = false;
}

// --- UISlider ---

bool UISlider::isEnabled() const {
  if (!isActiveAndEnabled()) return false;
  const BoxCollider* collider = gameObject().GetComponent<BoxCollider>();
  return collider && collider->enabled();
}

void UISlider::SetValue(float value) {
  // NaN fails both comparisons of the clamp and would pass through it.
  if (std::isnan(value)) value = 0.0f;
  value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
  if (m_numberOfSteps > 1) {
    const float steps = static_cast<float>(m_numberOfSteps - 1);
    // Five steps make four intervals: 0.6 becomes 2.4, rounds to 2 and gives 0.5.
    value = std::round(value * steps) / steps;
  }
  const bool changed = value != m_value;
  m_value = value;
  // Runs even for an unchanged value, and before the listeners, who thus find the value and
  // visuals up to date.
  UpdateVisuals();
  if (changed) m_onChange.Invoke(m_value);
}

void UISlider::SetForegroundWidget(UIWidget* widget) {
  m_foreground = widget;
  UpdateVisuals();
}

void UISlider::SetThumb(GameObject* thumb) {
  m_thumb = thumb;
  UpdateVisuals();
}

void UISlider::UpdateVisuals() const {
  const bool reverse = m_fillDirection == FillDirection::RightToLeft || m_fillDirection == FillDirection::TopToBottom;
  const bool horizontal = m_fillDirection == FillDirection::LeftToRight || m_fillDirection == FillDirection::RightToLeft;
  if (auto* sprite = dynamic_cast<UISprite*>(m_foreground.Get())) sprite->SetFillAmount(m_value);
  GameObject* thumb = m_thumb.Get();
  const UIWidget* background = m_background.Get() ? m_background.Get() : gameObject().GetComponent<UIWidget>();
  if (!thumb || !background) return;
  // The thumb sits at the value along the background, in the background's parent's space.
  const Rect rect = background->localRect();
  const Vector3 origin = background->transform().localPosition();
  const float share = reverse ? 1.0f - m_value : m_value;
  Vector3 at = thumb->transform().localPosition();
  // The rectangle is relative to the background, so a sibling thumb needs the background's
  // position added: origin 10, left edge -50, width 100 and share 0.25 give -15. Under another
  // parent the rectangle's coordinates are used alone, which fits a child of the background.
  if (thumb->transform().parent() == background->transform().parent()) {
    if (horizontal)
      at.x = origin.x + rect.x + rect.width * share;
    else
      at.y = origin.y + rect.y + rect.height * share;
  } else {
    if (horizontal)
      at.x = rect.x + rect.width * share;
    else
      at.y = rect.y + rect.height * share;
  }
  thumb->transform().SetLocalPosition(at);
}

void UISlider::SetFromScreenPoint(const Vector2& screenPoint) {
  UIWidget* background = m_background.Get() ? m_background.Get() : gameObject().GetComponent<UIWidget>();
  if (!background) return;
  const std::optional<UIPlacement> placed = UISpace::PlacementOf(background->gameObject());
  if (!placed) return;
  const std::optional<UIAffine> back = placed->toScreen.Inverse();
  if (!back) return;
  const Vector2 local = back->Apply(screenPoint);
  const Rect rect = placed->localRect;
  const bool horizontal = m_fillDirection == FillDirection::LeftToRight || m_fillDirection == FillDirection::RightToLeft;
  const bool reverse = m_fillDirection == FillDirection::RightToLeft || m_fillDirection == FillDirection::TopToBottom;
  const float size = horizontal ? rect.width : rect.height;
  if (size <= 0.0f) return;
  // With a left edge at -50 and a width of 200, local x 0 gives 0.25, or 0.75 when reversed. A
  // drag beyond the ends leaves 0 to 1, and SetValue clamps it.
  float share = ((horizontal ? local.x : local.y) - (horizontal ? rect.x : rect.y)) / size;
  if (reverse) share = 1.0f - share;
  SetValue(share);
}

void UISlider::OnPointerDown(PointerEventData& eventData) {
  if (isEnabled()) SetFromScreenPoint(eventData.position);
}

void UISlider::OnDrag(PointerEventData& eventData) {
  if (isEnabled()) SetFromScreenPoint(eventData.position);
}

// Fills the fields directly, so copying moves no thumb and calls no listener.
std::unique_ptr<Component> UISlider::CloneComponent() const {
  auto copy = std::make_unique<UISlider>();
  copy->m_value = m_value;
  copy->m_numberOfSteps = m_numberOfSteps;
  copy->m_fillDirection = m_fillDirection;
  copy->m_background = m_background;
  copy->m_foreground = m_foreground;
  copy->m_thumb = m_thumb;
  return copy;
}

}  // namespace platform
