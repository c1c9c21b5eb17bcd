/*
 * Links a slider and a scroll rect in both directions: Update carries the scroll position to the
 * slider, UpdateScrollRect carries the slider's value back. The slider is looked up on first use
 * and then kept in a handle.
 */
#include "ui/widgets/QVScrollSlider.h"

#include "platform/engine/GameObject.h"

namespace ashvale {

platform::Slider* QVScrollSlider::slider() {
  if (!m_slider) m_slider = gameObject().GetComponent<platform::Slider>();
  return m_slider.Get();
}

void QVScrollSlider::Start() {
  if (platform::Slider* s = slider()) s->SetValue(maxAtStart ? s->maxValue() : 0.0f);
}

void QVScrollSlider::Update() {
  platform::Slider* s = slider();
  platform::ScrollRect* scroll = rect.Get();
  if (s == nullptr || scroll == nullptr) return;
  // Runs before the position is copied below, so the slider receives the limited value.
  if (clampToSliderMax && scroll->horizontalNormalizedPosition() > s->maxValue())
    scroll->SetHorizontalNormalizedPosition(s->maxValue());
  // Works once: the first Update that finds both parts pushes the maximum to the scroll rect and
  // clears the flag.
  if (maxAtStart) {
    scroll->SetHorizontalNormalizedPosition(s->maxValue());
    maxAtStart = false;
  } else {
    s->SetValue(scroll->horizontalNormalizedPosition());
  }
}

void QVScrollSlider::UpdateScrollRect() {
  platform::Slider* s = slider();
  if (platform::ScrollRect* scroll = rect.Get(); s != nullptr && scroll != nullptr)
    scroll->SetHorizontalNormalizedPosition(s->value());
}

}  // namespace ashvale
