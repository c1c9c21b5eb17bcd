/*
 * Tweens the object's local scale as the pointer enters and leaves. Start has to run first, since
 * it finds the button and records the resting scale. Entering needs an interactable button;
 * leaving scales back regardless.
 */
#include "ui/widgets/UGUI_ButtonHover_Effect.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Tweening.h"

namespace ashvale {

void UGUI_ButtonHover_Effect::Start() {
  targetButton = gameObject().GetComponent<platform::Button>();
  defaultScale = transform().localScale();
}

void UGUI_ButtonHover_Effect::OnPointerEnter(platform::PointerEventData& /*eventData*/) {
  platform::Button* button = targetButton.Get();
  if (!button || !button->IsInteractable()) return;
  // scaleFactor is the target scale itself and is not multiplied by defaultScale.
  ScaleTo(scaleFactor, tappedDuration);
}

void UGUI_ButtonHover_Effect::OnPointerExit(platform::PointerEventData& /*eventData*/) {
  // A running scale stops where it is, without completing.
  platform::Tweening::Kill(gameObject());
  ScaleTo(defaultScale, resetDuration);
}

bool UGUI_ButtonHover_Effect::IsScaling() const {
  // The weak reference does not keep the tween alive; one already released counts as not scaling.
  const std::shared_ptr<platform::Tweener> tween = m_tween.lock();
  return tween && tween->IsActive();
}

void UGUI_ButtonHover_Effect::ScaleTo(const platform::Vector3& target, float duration) {
  std::shared_ptr<platform::Tweener> tween = platform::Tweening::ScaleTo(gameObject(), target, duration);
  tween->SetEase(easing);
  m_tween = tween;
}

}  // namespace ashvale
