#include "ui/widgets/UGUI_ButtonHover_Effect.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void UGUI_ButtonHover_Effect::Start() {
  targetButton = gameObject().GetComponent<platform::Button>();
  defaultScale = transform().localScale();
}

void UGUI_ButtonHover_Effect::OnPointerEnter(platform::PointerEventData& /*eventData*/) {
  platform::Button* button = targetButton.Get();
  if (!button || !button->IsInteractable()) return;
  ScaleTo(scaleFactor, tappedDuration);
}

void UGUI_ButtonHover_Effect::OnPointerExit(platform::PointerEventData& /*eventData*/) {
  // The running scale stops where it is, without completing.
  m_running = false;
  ScaleTo(defaultScale, resetDuration);
}

void UGUI_ButtonHover_Effect::ScaleTo(const platform::Vector3& target, float duration) {
  m_from = transform().localScale();
  m_to = target;
  m_duration = duration;
  m_elapsed = 0.0f;
  m_running = true;
  if (duration <= 0.0f) Update();
}

void UGUI_ButtonHover_Effect::Update() {
  if (!m_running) return;
  m_elapsed += static_cast<float>(engine().clock().deltaTime());
  const float t = m_duration <= 0.0f || m_elapsed >= m_duration ? 1.0f : m_elapsed / m_duration;
  transform().SetLocalScale(m_from + (m_to - m_from) * platform::Evaluate(easing, t));
  if (t >= 1.0f) m_running = false;
}

}  // namespace ashvale
