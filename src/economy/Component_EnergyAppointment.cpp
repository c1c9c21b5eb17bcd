#include "economy/Component_EnergyAppointment.h"

#include <string>
#include <utility>

#include "economy/Currencies.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

Component_EnergyAppointment* Component_EnergyAppointment::AddWithLabel(platform::GameObject& holder) {
  platform::GameObject* labelObject = holder.engine().CreateGameObject(k_labelName, &holder.transform());
  auto* appointment = holder.AddComponent<Component_EnergyAppointment>();
  appointment->m_labelTime = labelObject->AddComponent<platform::TextLabel>();
  return appointment;
}

void Component_EnergyAppointment::CashIn() {
  Currencies::UpdateEnergyFromAppointment();
  const float seconds = static_cast<float>(Currencies::SecondsUntilNextEnergy().value_or(0));
  if (!m_timeToAppt) m_timeToAppt.emplace(seconds);
  m_timeToAppt->Set(seconds);
}

void Component_EnergyAppointment::ShowCountdown() {
  if (!m_timeToAppt) return;
  // The shown text changes about once a minute: writing it only then spares the label its mesh rebuild.
  if (platform::TextLabel* label = m_labelTime.Get()) {
    std::string text = m_timeToAppt->GetDisplayString(1);
    if (text != label->text()) label->SetText(std::move(text));
  }
  if (m_timeToAppt->Done()) CashIn();
}

void Component_EnergyAppointment::Start() {
  CashIn();
  ShowCountdown();
}

void Component_EnergyAppointment::Update() {
  if (m_resumeFramesLeft > 0 && --m_resumeFramesLeft == 0) CashIn();
  const float delta = engine().clock().deltaTime();
  if (m_timeToAppt) m_timeToAppt->Update(delta);
  m_secondTimer.Update(delta);
  if (m_secondTimer.Done()) {
    ShowCountdown();
    m_secondTimer.Set(1.0f);
  }
}

void Component_EnergyAppointment::OnApplicationPause(bool paused) {
  // The cash-in waits for the frame after the resume frame, so the clock has moved on first.
  if (!paused) m_resumeFramesLeft = 2;
}

}  // namespace ashvale
