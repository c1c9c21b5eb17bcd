#pragma once

#include <optional>

#include "core/Timer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class TextLabel;
}

namespace ashvale {

// Shows, on a screen element, the countdown to the next chalice and cashes in the chalices that
// fall due: when it starts, whenever its countdown runs out, and one frame after the application
// resumes. Both timers lose the frame time (so they follow the game's time scale).
class Component_EnergyAppointment : public platform::Component {
 public:
  Component_EnergyAppointment() : Component(platform::Ticks::Update), m_secondTimer(1.0f) {}

  // The label a HUD's chalice bar shows the countdown in.
  static constexpr const char* k_labelName = "EnergyTimeLabel";

  // Puts the countdown on a screen element: the component on it and its label, named k_labelName,
  // under it.
  static Component_EnergyAppointment* AddWithLabel(platform::GameObject& holder);

  // The label with the countdown (template field).
  platform::Handle<platform::TextLabel> m_labelTime;

  // Cashes in again (the developer tools).
  void Cheat_ApptChanged() { CashIn(); }

  const std::optional<Timer>& TimeToAppointment() const { return m_timeToAppt; }

 protected:
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void CashIn();
  void ShowCountdown();

  std::optional<Timer> m_timeToAppt;
  Timer m_secondTimer;
  // Frames to wait before the cash-in that follows a resume; 0: none pending.
  int m_resumeFramesLeft = 0;
};

}  // namespace ashvale
