#include "platform/tween/ValueTween.h"

#include <cmath>
#include <utility>

namespace platform {

ValueTween::ValueTween(GameObject& owner, float from, float to, float seconds, Ease ease, Update onUpdate)
    : m_from(from),
      m_to(to),
      m_duration(std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f),
      m_ease(ease),
      m_onUpdate(std::move(onUpdate)) {
  m_target = &owner;
}

void ValueTween::OnStart() {
  if (!m_onPlay) return;
  // The action may kill the tween: it is called on a copy.
  const Callback play = std::move(m_onPlay);
  m_onPlay = nullptr;
  play();
}

void ValueTween::GotoPass(float local) {
  if (!m_onUpdate) return;
  const bool atEnd = m_duration <= 0.0f || local >= m_duration;
  const float value = atEnd ? m_to : m_from + (m_to - m_from) * Evaluate(m_ease, local / m_duration);
  // The action may end the tween (or destroy its owner): it is called on a copy.
  const Update update = m_onUpdate;
  update(value);
}

}  // namespace platform
