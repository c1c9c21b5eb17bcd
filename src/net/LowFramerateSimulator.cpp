/*
 * Steers the real frame rate towards a target by feedback: each update measures the last frame,
 * moves a loop count up or down by a fixed step, then burns that many loops of random-number
 * draws. The effect shows up in the next measured frame.
 */
#include "net/LowFramerateSimulator.h"

#include <cmath>
#include <numeric>

#include "core/Globals.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"

namespace ashvale {

void LowFramerateSimulator::Update() {
  const float frameTime = engine().clock().deltaTime();
  // Written as a negation so that a NaN step is rejected too; the divisions below need a positive
  // time.
  if (!(frameTime > 0.0f)) return;

  if (m_recentFrameTimes.size() > static_cast<std::size_t>(K_LIST_SIZE - 1)) m_recentFrameTimes.pop_front();
  m_recentFrameTimes.push_back(frameTime);

  m_currentFrameRate = 1.0f / frameTime;
  const float sum = std::accumulate(m_recentFrameTimes.begin(), m_recentFrameTimes.end(), 0.0f);
  // Averages times, not rates: frames of 0.1 s and 0.3 s give 1 / 0.2 = 5, not the 6.67 that
  // averaging 10 and 3.33 would.
  m_averageFrameRate = 1.0f / (sum / static_cast<float>(m_recentFrameTimes.size()));

  // With a target of 5, a rate of 5.1 is off by 0.02 and changes nothing, while 6 is off by 0.2
  // and adds 10000 loops.
  if (std::fabs(1.0f - m_currentFrameRate / m_targetFPS) > K_ALLOWED_VARIANCE) {
    if (m_currentFrameRate > m_targetFPS) {
      m_numWasterLoops += K_LOOP_DELTA;
    } else {
      m_numWasterLoops = m_numWasterLoops > K_LOOP_DELTA ? m_numWasterLoops - K_LOOP_DELTA : 0;
    }
  }

  if (UseLagSpikes()) {
    if (m_spikeTimer.OriginalTime() == m_lagSpikeEveryNSeconds) {
      m_spikeTimer.Update(frameTime);
    } else {
      // A changed interval restarts the countdown.
      m_spikeTimer.Set(m_lagSpikeEveryNSeconds);
    }
  }

  WasteTime();

  if (UseLagSpikes() && m_spikeTimer.Done()) {
    // These rounds come on top of the ordinary one above, so a spike frame runs 61 in total.
    for (int i = 0; i < kSpikeRounds; ++i) WasteTime();
    ++m_spikesDone;
    m_spikeTimer.Reset();
  }

  if (m_labelTarget) *m_labelTarget = TextFormat::ToText(m_targetFPS);
  if (m_labelFPSAvg) *m_labelFPSAvg = Globals::TruncateFloatString(TextFormat::ToText(m_averageFrameRate), 1);
  if (m_labelTimeWasterLoops) *m_labelTimeWasterLoops = std::to_string(m_numWasterLoops);
}

void LowFramerateSimulator::WasteTime() const {
  for (int i = 0; i < m_numWasterLoops; ++i) {
    (void)Globals::RandomFloat();
    (void)Globals::RandomFloat();
  }
}

}  // namespace ashvale
