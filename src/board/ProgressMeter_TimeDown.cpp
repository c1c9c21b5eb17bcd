/*
 * Shows the time left as text and as a slider value each frame until the time goes negative.
 * Update then runs the end state once, either switching the labels and sprites or destroying the
 * game object. Widgets that are not set are skipped.
 */
#include "board/ProgressMeter_TimeDown.h"

#include <string>

#include "core/Timer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

void ProgressMeter_TimeDown::SetExpiredState() {
  if (platform::UILabel* header = m_label_header.Get()) header->SetText(ScriptLocalization::Get(k_expiredTerm));
  if (platform::UILabel* timer = m_label_timer.Get()) timer->SetText(ScriptLocalization::Get(k_contentsPerishedTerm));
  if (platform::GameObject* clock = m_sprite_clock.Get()) clock->SetActive(false);
  if (platform::GameObject* skull = m_sprite_skull.Get()) skull->SetActive(true);
}

float ProgressMeter_TimeDown::ProgressValue(float secondsLeft, float duration) {
  // 30 seconds left of 120 gives 0.25.
  return duration == 0.0f ? 1.0f : secondsLeft / duration;
}

void ProgressMeter_TimeDown::Update() {
  if (m_expired) return;
  platform::UISlider* slider = m_meter.Get();
  if (m_secondsLeft < 0.0f) {
    // Set before the end state runs, so later frames return at the top.
    m_expired = true;
    if (slider != nullptr) slider->SetValue(0.0f);
    if (m_endState == TimeDownEndStateID::ShowExpired)
      SetExpiredState();
    else
      engine().Destroy(&gameObject());
    return;
  }
  // At exactly 0 the label is blank but the meter has not expired yet.
  if (platform::UILabel* timer = m_label_timer.Get())
    timer->SetText(m_secondsLeft > 0.0f ? Timer::GetDisplayString(m_secondsLeft, LeadingZeros::No) : std::string());
  if (slider != nullptr) slider->SetValue(ProgressValue(m_secondsLeft, m_duration));
}

}  // namespace ashvale
