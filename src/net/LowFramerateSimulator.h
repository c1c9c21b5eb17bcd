#pragma once

#include <deque>
#include <optional>
#include <string>

#include "core/Timer.h"
#include "platform/engine/Component.h"

namespace ashvale {

// Simulates a slow device: burns processor time every frame until the measured frame rate meets the
// target, and adds a lag spike (sixty times the waste) every m_lagSpikeEveryNSeconds when set.
class LowFramerateSimulator final : public platform::Component {
 public:
  static constexpr int K_LIST_SIZE = 10;
  static constexpr int K_LOOP_DELTA = 10000;
  static constexpr float K_ALLOWED_VARIANCE = 0.03f;
  static constexpr int kSpikeRounds = 60;

  LowFramerateSimulator() : Component(platform::Ticks::Update) {}

  float TargetFrameTime() const { return 1.0f / m_targetFPS; }
  bool UseLagSpikes() const { return m_lagSpikeEveryNSeconds > 0.0f; }

  // Set in the scene.
  float m_targetFPS = 5.0f;
  float m_lagSpikeEveryNSeconds = 0.0f;
  // Optional read-outs (present when the scene has the label): target, average rate, loop count.
  std::optional<std::string> m_labelTarget;
  std::optional<std::string> m_labelFPSAvg;
  std::optional<std::string> m_labelTimeWasterLoops;

  float CurrentFrameRate() const { return m_currentFrameRate; }
  float AverageFrameRate() const { return m_averageFrameRate; }
  int NumWasterLoops() const { return m_numWasterLoops; }
  int SpikesDone() const { return m_spikesDone; }

 protected:
  // A frame without a time step (a paused game) measures nothing and wastes nothing.
  void Update() override;

 private:
  void WasteTime() const;

  std::deque<float> m_recentFrameTimes;
  float m_currentFrameRate = 60.0f;
  float m_averageFrameRate = 60.0f;
  Timer m_spikeTimer{0.0f};
  int m_numWasterLoops = 0;
  int m_spikesDone = 0;
};

}  // namespace ashvale
