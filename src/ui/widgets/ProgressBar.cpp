/*
 * Shows a current/total pair as a fill amount and a text, either at once or through a linear
 * tween. The setters that start from scratch cancel the tween held in m_tween before they write,
 * so an older tween cannot overwrite the new value; an id of 0 marks that none is held. Both
 * animated setters end in TweenTo, which takes its start from the image's own fill amount.
 */
#include "ui/widgets/ProgressBar.h"

#include <cmath>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweening.h"

namespace ashvale {

float ProgressBar::Ratio(int currentValue, int totalValue) {
  if (totalValue <= 0) return 0.0f;
  // The quotient is not clamped here: 3 of 4 gives 0.75, 5 of 4 gives 1.25.
  return static_cast<float>(currentValue) / static_cast<float>(totalValue);
}

std::string ProgressBar::ValueText(int currentValue, int totalValue) {
  return std::to_string(currentValue) + "/" + std::to_string(totalValue);
}

float ProgressBar::Fill() const {
  const platform::Image* slider = _slider.Get();
  return slider ? slider->fillAmount() : 0.0f;
}

std::string ProgressBar::Text() const {
  const platform::TextLabel* text = _text.Get();
  return text ? text->text() : std::string();
}

void ProgressBar::SetFill(float fill) {
  if (platform::Image* slider = _slider.Get()) slider->SetFillAmount(fill);
}

void ProgressBar::SetText(const std::string& text) {
  if (platform::TextLabel* label = _text.Get()) label->SetText(text);
}

void ProgressBar::Set(int currentValue, int totalValue, const std::string& textValue) {
  if (m_tween) platform::Tweening::Cancel(m_tween);
  m_tween = 0;
  m_target = Ratio(currentValue, totalValue);
  SetFill(m_target);
  SetText(textValue.empty() ? ValueText(currentValue, totalValue) : textValue);
}

void ProgressBar::TweenTo(float target, float seconds, std::function<void()> onDone) {
  if (m_tween) platform::Tweening::Cancel(m_tween);
  m_tween = 0;
  m_target = target;
  // The negated test also sends a NaN duration down this path. A bar already at its target arrives
  // here with 0 seconds, and onDone still runs, so its text is set.
  if (!(seconds > 0.0f)) {
    SetFill(target);
    if (onDone) onDone();
    return;
  }
  // The callbacks look the bar up through a handle each time, so one that finds no bar does
  // nothing, and onDone is dropped as well.
  const platform::Handle<ProgressBar> self(this);
  m_tween = platform::Tweening::Value(
      gameObject(), Fill(), target, seconds, platform::Ease::Linear,
      [self](float value) {
        if (ProgressBar* bar = self.Get()) bar->SetFill(value);
      },
      [self, onDone = std::move(onDone)] {
        ProgressBar* bar = self.Get();
        if (!bar) return;
        // Cleared before onDone runs, so the id of a tween started from inside onDone is not
        // wiped.
        bar->m_tween = 0;
        if (onDone) onDone();
      });
}

void ProgressBar::SetWithAnimation(int currentValue, int totalValue, const std::string& textValue) {
  const float target = Ratio(currentValue, totalValue);
  // Keeps the speed constant: with a duration of 2 seconds, going from 0.25 to 0.75 takes 0.5 * 2
  // = 1 second.
  const float seconds = std::fabs(target - Fill()) * _fullBarFillDuration;
  const platform::Handle<ProgressBar> self(this);
  const std::string text = textValue.empty() ? ValueText(currentValue, totalValue) : textValue;
  TweenTo(target, seconds, [self, text] {
    if (ProgressBar* bar = self.Get()) bar->SetText(text);
  });
}

void ProgressBar::SetWithAnimationFromPoint(float previousValue, float newValue, const std::string& textValue,
                                            float durationOverride) {
  SetText(textValue);
  if (m_tween) platform::Tweening::Cancel(m_tween);
  m_tween = 0;
  // Must come before TweenTo, which reads its starting value back through Fill().
  SetFill(previousValue);
  TweenTo(newValue, durationOverride > 0.0f ? durationOverride : _fullBarFillDuration, nullptr);
}

}  // namespace ashvale
