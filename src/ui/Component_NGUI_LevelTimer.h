#pragma once

// A HUD file: part of the HUD and level panels, not of the dialogs, tips and widgets of src/ui. It is
// kept here beside the UI layer it builds on; the parts of the HUD that need the game are in
// src/game/hud.

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

// The challenge level's timer bar: the share of time left as a bar in green, yellow below a half and
// red below a quarter, where the clock shakes and the buy-time button shows; the time left, or the
// paused text. The challenge controller writes it every frame.
class Component_NGUI_LevelTimer final : public platform::Component {
 public:
  static constexpr float k_redBelow = 0.25f;
  static constexpr float k_yellowBelow = 0.5f;
  static constexpr platform::Color k_red{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr platform::Color k_yellow{1.0f, 0.92f, 0.016f, 1.0f};
  static constexpr platform::Color k_green{0.0f, 1.0f, 0.0f, 1.0f};

  Component_NGUI_LevelTimer() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> PlusButtonTransform;
  platform::Handle<platform::GameObject> ClockTransform;
  platform::Handle<platform::TextLabel> TimerLabel;
  platform::Handle<platform::ProgressBar> Slider;
  platform::Handle<platform::UISprite> sliderFill;
  platform::Vector3 initialClockPosition;
  // Not used by the shake, which moves the clock by at most one unit.
  float shakeAmplitude = 15.0f;
  float shakeFrequency = 60.0f;
  bool isBuyTimeActive = false;
  // What a tap on the timer opens while time runs low (the buy-time dialog).
  std::function<void()> openBuyTime;

  // The clock's position as the timer starts: the shake moves around it.
  void CaptureClockPosition();
  void SetTimerValue(float timeLeft, float totalTime, bool isPaused);
  void OnTimerClicked();

  // Seconds as the challenge screens write them: minutes and seconds, seconds only below a minute.
  // The minutes are whole minutes of the span, so an hour reads as 60 minutes.
  static std::string FormatTimeSpan(double seconds);

  float TimeLeft() const { return m_timeLeft; }
  float TotalTime() const { return m_totalTime; }
  bool IsPaused() const { return m_isPaused; }
  int Writes() const { return m_writes; }

 private:
  float m_timeLeft = 0.0f;
  float m_totalTime = 0.0f;
  bool m_isPaused = false;
  int m_writes = 0;
};

}  // namespace ashvale
