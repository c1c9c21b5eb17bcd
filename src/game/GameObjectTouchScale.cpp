/*
 * Moves an object's local scale, axis by axis, between the scale stored in Awake and that scale
 * plus the limit of the call. Pressed and Hovered grow it and reset a frame counter; Update
 * advances the counter and starts the shrinking once the calls stop.
 */
#include "game/GameObjectTouchScale.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void GameObjectTouchScale::Awake() {
  m_originalScale = transform().localScale();
}

float GameObjectTouchScale::FrameTime() const {
  return static_cast<float>(engine().clock().deltaTime());
}

void GameObjectTouchScale::Pressed() {
  if (!enabled()) SetEnabled(true);
  IncreaseScale(maxScaleAddPressed);
}

void GameObjectTouchScale::Hovered() {
  if (!enabled()) SetEnabled(true);
  IncreaseScale(maxScaleAddHovered);
}

void GameObjectTouchScale::IncreaseScale(float max) {
  const float step = scalePerSecond * FrameTime();
  const platform::Vector3 at = transform().localScale();
  // From 1.0 with frames of 0.1 s, a press gives 1.2 and then 1.35. A hover after that drops to
  // 1.16 at once.
  transform().SetLocalScale({std::min(at.x + step, m_originalScale.x + max),
                             std::min(at.y + step, m_originalScale.y + max),
                             std::min(at.z + step, m_originalScale.z + max)});
  m_framesWithNoIncrease = 0;
}

void GameObjectTouchScale::DecreaseScale() {
  const float step = scalePerSecond * FrameTime();
  const platform::Vector3 at = transform().localScale();
  const platform::Vector3 next{std::max(at.x - step, m_originalScale.x), std::max(at.y - step, m_originalScale.y),
                               std::max(at.z - step, m_originalScale.z)};
  transform().SetLocalScale(next);
  // The clamp lands exactly on the stored scale, so this comparison is met.
  if (next == m_originalScale) SetEnabled(false);
}

void GameObjectTouchScale::Update() {
  ++m_framesWithNoIncrease;
  if (m_framesWithNoIncrease > 3) DecreaseScale();
}

}  // namespace ashvale
