/*
 * Turns played seconds into a position within one pass, taking out the delay, the repeats and the
 * yoyo direction, and hands it to GotoPass. Advance drives a tween that plays by itself, while a
 * Sequence calls Seek on its entries and completes them.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>
#include <utility>

namespace platform {

Tween& Tween::SetOnComplete(Callback action) {
  m_onComplete = std::move(action);
  return *this;
}

void Tween::Complete() {
  if (!m_active) return;
  // Marked as ended before the action runs, so a Complete called from inside it does nothing.
  m_active = false;
  m_completed = true;
  // A copy: the action may set a new completion action or destroy what owns this tween.
  const Callback action = m_onComplete;
  if (action) action();
}

void Tween::Kill() {
  m_active = false;
}

Tween& Tween::SetDelay(float seconds) {
  m_delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetLoops(int loops, TweenLoop type) {
  m_loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  m_loopType = type;
  return *this;
}

Tween& Tween::SetName(std::string name) {
  m_name = std::move(name);
  return *this;
}

float Tween::FullDuration() const {
  if (NeverCompletes()) return std::numeric_limits<float>::infinity();
  // A delay of 1 second and 3 loops of 2 seconds make 7.
  return m_delay + Duration() * static_cast<float>(m_loops);
}

bool Tween::Seek(float time) {
  float local = time - m_delay;
  // Still in the delay: OnStart waits, so a start value is read only once the delay is over.
  if (local < 0.0f) return false;
  if (!m_started) {
    m_started = true;
    OnStart();
  }
  if (OpenEnded()) {
    GotoPass(local);
    return false;
  }
  const float pass = Duration();
  // A pass without length cannot be divided into; it ends at once unless it loops without end.
  if (pass <= 0.0f) {
    GotoPass(0.0f);
    return !Endless();
  }
  const float passes = local / pass;
  if (!Endless() && passes >= static_cast<float>(m_loops)) {
    // The end of the last pass: a yoyo of an even count is back where it began.
    const bool backward = m_loopType == TweenLoop::Yoyo && m_loops % 2 == 0;
    GotoPass(backward ? 0.0f : pass);
    return true;
  }
  const float whole = std::floor(passes);
  float within = local - whole * pass;
  // Odd passes run backward: 3.5 seconds into passes of 2 is 1.5 into the second, so the position
  // is 0.5.
  if (m_loopType == TweenLoop::Yoyo && static_cast<long long>(whole) % 2 == 1) within = pass - within;
  GotoPass(within);
  return false;
}

bool Tween::Advance(float dt) {
  if (!IsPlaying()) return false;
  if (LostTarget()) {
    Kill();
    return false;
  }
  m_elapsed += dt;
  if (!Seek(m_elapsed)) return false;
  Complete();
  return true;
}

}  // namespace platform
