/*
 * Turns each time report into what the timer bar shows. SetTimerValue reduces the times to a share
 * between 0 and 1, which picks the colours, the plus button and the shake, and sets the flag that
 * lets OnTimerClicked open anything.
 */
#include "ui/Component_NGUI_LevelTimer.h"

#include <algorithm>
#include <cmath>

#include "core/TermTable.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"

namespace ashvale {

// Must run before the first low-time report, because the shake is placed around the position
// stored here.
void Component_NGUI_LevelTimer::CaptureClockPosition() {
  if (platform::GameObject* clock = ClockTransform.Get()) initialClockPosition = clock->transform().localPosition();
}

void Component_NGUI_LevelTimer::SetTimerValue(float timeLeft, float totalTime, bool isPaused) {
  m_timeLeft = timeLeft;
  m_totalTime = totalTime;
  m_isPaused = isPaused;
  ++m_writes;

  float fraction = totalTime > 0.0f ? timeLeft / totalTime : 0.0f;
  // A NaN would pass through the clamp below, so it is turned into an empty bar first.
  if (std::isnan(fraction)) fraction = 0.0f;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (platform::ProgressBar* slider = Slider.Get()) slider->SetValue(fraction);
  isBuyTimeActive = false;
  platform::UISprite* fill = sliderFill.Get();
  platform::GameObject* plus = PlusButtonTransform.Get();
  // Both limits are strict: of 60 seconds, 14 is red, exactly 15 is yellow and exactly 30 is
  // green. A total of 0 counts as red.
  if (fraction < k_redBelow) {
    if (fill) fill->SetColor(k_red);
    if (plus) plus->SetActive(true);
    if (platform::GameObject* clock = ClockTransform.Get()) {
      platform::Vector3 shaken = initialClockPosition;
      // Added to the stored position, not the current one, so the offsets don't pile up.
      shaken.x += static_cast<float>(std::sin(shakeFrequency * engine().clock().time()));
      clock->transform().SetLocalPosition(shaken);
    }
    isBuyTimeActive = true;
  } else {
    if (fill) fill->SetColor(fraction < k_yellowBelow ? k_yellow : k_green);
    if (plus) plus->SetActive(false);
  }
  if (platform::TextLabel* label = TimerLabel.Get())
    label->SetText(isPaused ? TermTable::Get("Script/Paused") : FormatTimeSpan(std::max(timeLeft, 0.0f)));
}

void Component_NGUI_LevelTimer::OnTimerClicked() {
  if (isBuyTimeActive && openBuyTime) openBuyTime();
}

std::string Component_NGUI_LevelTimer::FormatTimeSpan(double seconds) {
  if (std::isnan(seconds) || seconds < 0.0) seconds = 0.0;
  const auto whole = static_cast<long long>(std::floor(seconds));
  // 125.9 seconds becomes 125, then 2 minutes and 5 seconds.
  const long long minutes = whole / 60;
  const long long rest = whole % 60;
  const std::string secondsText = TermTable::Format("Script/Time_Second_Unit", rest);
  if (minutes < 1) return secondsText;
  return TextFormat::Format("{0} {1}", {TermTable::Format("Script/Time_Minute_Unit", minutes), secondsText});
}

}  // namespace ashvale
