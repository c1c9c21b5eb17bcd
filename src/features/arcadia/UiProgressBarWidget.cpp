/*
 * Runs a fill tween and a label tween as one animation. IncreaseFill starts the fill, the fill's
 * first play starts the count-up in IncreaseLabel, and the end of the count-up leads to FillEnded,
 * which may empty the bar before it calls the caller back. A label without text switches counting
 * off, and the fill's own end then takes over that last step. Both tweens are kept as members so
 * that a new fill or a hidden widget can stop them.
 */
#include "features/arcadia/UiProgressBarWidget.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/tween/ValueTween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

std::string UiProgressBarWidget::CountingText(std::int32_t number, std::int32_t maximum) {
  return "<size=62>" + std::to_string(number) + "</size><voffset=0.1em>/" + std::to_string(maximum) + "</voffset>";
}

std::string UiProgressBarWidget::CountedText(std::int32_t number, std::int32_t maximum) {
  return "<size=46>" + std::to_string(number) + "</size>/" + std::to_string(maximum);
}

// The ratio is not clamped: 30 of 120 gives 0.25, and 150 of 100 gives 1.5.
float UiProgressBarWidget::FillOf(std::int32_t current, std::int32_t maximum) {
  return maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 0.0f;
}

float UiProgressBarWidget::Fill() const {
  const platform::Image* fill = _progressBarFill.Get();
  return fill ? fill->fillAmount() : 0.0f;
}

std::string UiProgressBarWidget::LabelText() const {
  const platform::TextLabel* label = _progressBarLabel.Get();
  return label ? label->text() : std::string();
}

// Both tweens count: after a 0.75 s fill the label still runs for about 0.25 s.
bool UiProgressBarWidget::IsFilling() const {
  return (_fillTween && _fillTween->IsActive()) || (_labelTween && _labelTween->IsActive());
}

void UiProgressBarWidget::SetFill(float fill) {
  if (platform::Image* image = _progressBarFill.Get()) image->SetFillAmount(fill);
}

void UiProgressBarWidget::SetLabel(std::string text) {
  if (platform::TextLabel* label = _progressBarLabel.Get()) label->SetText(std::move(text));
}

void UiProgressBarWidget::Setup(std::pair<std::int32_t, std::int32_t> data) {
  SetFill(FillOf(data.first, data.second));
  if (LabelHasText()) SetLabel(std::to_string(data.first) + "/" + std::to_string(data.second));
}

void UiProgressBarWidget::IncreaseFill(std::int32_t current, std::int32_t target, std::int32_t maximum, float duration,
                                       std::function<void()> onComplete, float delay, bool nextLevelIsMax) {
  // The old count-up is stopped here as well, because the new one starts only after the delay and
  // the old one would go on writing the label until then.
  if (_fillTween) _fillTween->Kill();
  if (_labelTween) _labelTween->Kill();
  const bool counted = LabelHasText();
  // The tween starts from the fill on screen, not from current / maximum; current is used only by
  // the label.
  _fillTween = platform::ValueTween::Start(gameObject(), Fill(), FillOf(target, maximum), duration,
                                           platform::Ease::Linear, [this](float fill) { SetFill(fill); });
  _fillTween->SetDelay(delay);
  if (counted) {
    _fillTween->SetOnPlay([this, current, target, maximum, nextLevelIsMax, onComplete] {
      IncreaseLabel(current, target, maximum, [this, nextLevelIsMax, onComplete] { FillEnded(nextLevelIsMax, onComplete); });
    });
  } else {
    // Without a count to wait for, the fill's own end is the bar's end.
    _fillTween->SetOnComplete([this, nextLevelIsMax, onComplete] { FillEnded(nextLevelIsMax, onComplete); });
  }
}

void UiProgressBarWidget::FillEnded(bool nextLevelIsMax, const std::function<void()>& onComplete) {
  // Emptied before the callback, so a next fill started from there begins at 0. A bar without
  // label text stays full.
  if (LabelHasText() && Fill() >= 1.0f && !nextLevelIsMax) SetFill(0.0f);
  if (onComplete) onComplete();
}

void UiProgressBarWidget::IncreaseLabel(std::int32_t current, std::int32_t target, std::int32_t maximum,
                                        std::function<void()> onComplete) {
  if (_labelTween) _labelTween->Kill();
  // A step of one shows its target from the start: from 4 to 5, truncation would show 4 until the
  // very end.
  const bool single = target - current == 1;
  _labelTween = platform::ValueTween::Start(
      gameObject(), static_cast<float>(current), static_cast<float>(target), k_labelCountSeconds, platform::Ease::Linear,
      [this, single, target, maximum](float value) {
        SetLabel(CountingText(single ? target : static_cast<std::int32_t>(std::trunc(value)), maximum));
      });
  _labelTween->SetOnComplete([this, target, maximum, onComplete = std::move(onComplete)] {
    // The final text is set before the callback, so a text the callback writes stays on the label.
    SetLabel(CountedText(target, maximum));
    if (onComplete) onComplete();
  });
}

void UiProgressBarWidget::SetMaximumLabel(const std::string& text) {
  if (LabelHasText()) SetLabel(text);
}

void UiProgressBarWidget::OnDisable() {
  if (_fillTween) _fillTween->Kill();
  if (_labelTween) _labelTween->Kill();
  _fillTween = nullptr;
  _labelTween = nullptr;
}

}  // namespace ashvale
