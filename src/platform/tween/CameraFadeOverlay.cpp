/*
 * Steps the fade amount linearly between two ends held to 0 to 1, where seconds remaining above 0
 * mean that a fade is running.
 */
#include "platform/tween/CameraFadeOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace platform {

void CameraFadeOverlay::FadeTo(float target, float seconds) { FadeFromTo(m_amount, target, seconds); }

void CameraFadeOverlay::FadeFromTo(float from, float target, float seconds) {
  m_from = std::clamp(from, 0.0f, 1.0f);
  m_target = std::clamp(target, 0.0f, 1.0f);
  // A duration that is no number or not above 0 fades at once.
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    m_amount = m_target;
    m_remaining = 0.0f;
    return;
  }
  m_amount = m_from;
  m_duration = seconds;
  m_remaining = seconds;
}

void CameraFadeOverlay::Update() {
  if (m_remaining <= 0.0f) return;
  m_remaining = std::max(0.0f, m_remaining - gameObject().engine().clock().deltaTime());
  // m_remaining is above 0 only after FadeFromTo has stored a duration above 0, so this division
  // has a valid divisor. With 0.5 of 2 seconds left, t is 0.75.
  const float t = 1.0f - m_remaining / m_duration;
  m_amount = m_from + (m_target - m_from) * t;
}

}  // namespace platform
