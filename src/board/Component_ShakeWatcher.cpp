/*
 * Measures the change in the object's local x and y from one Update to the next, with Start taking
 * the first sample to subtract from.
 */
#include "board/Component_ShakeWatcher.h"

#include "platform/engine/Transform.h"

namespace ashvale {

void Component_ShakeWatcher::Start() {
  m_lastFramePosition = transform().localPosition().XY();
}

void Component_ShakeWatcher::Update() {
  const platform::Vector2 now = transform().localPosition().XY();
  ShakeAmountThisFrame = {now.x - m_lastFramePosition.x, now.y - m_lastFramePosition.y};
  m_lastFramePosition = now;
}

}  // namespace ashvale
