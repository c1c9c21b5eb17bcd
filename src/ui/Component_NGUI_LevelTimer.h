#pragma once

#include "platform/engine/Component.h"

namespace ashvale {

// The in-level countdown widget: shows the time left of the total and whether the count is paused.
// Headless, it keeps the values it was last given.
class Component_NGUI_LevelTimer final : public platform::Component {
 public:
  Component_NGUI_LevelTimer() : platform::Component(platform::Ticks::None) {}

  void SetTimerValue(float timeLeft, float totalTime, bool isPaused) {
    m_timeLeft = timeLeft;
    m_totalTime = totalTime;
    m_isPaused = isPaused;
    ++m_writes;
  }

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
