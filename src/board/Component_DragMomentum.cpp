/*
 * Turns the last drag deltas into a fling and moves the object by it frame by frame. OnDrag
 * collects deltas and halts a running fling, DragReleased averages them into a velocity, and
 * Update shrinks that velocity and hands it to Displace. SetMomentumActive changes the momentum
 * flag and the component's enabled state together, so that Update runs only when needed.
 */
#include "board/Component_DragMomentum.h"

#include <cmath>

#include "board/Board.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void Component_DragMomentum::Start() {
  m_drawnObject = gameObject().GetComponent<DrawnObject>();
  if (!m_drawnObject) {
    engine().Destroy(this);
    return;
  }
  // Takes the flag as it stands, so a fling begun before Start keeps running.
  SetEnabled(_momentumActive);
}

void Component_DragMomentum::SetMomentumActive(bool active) {
  _momentumActive = active;
  SetEnabled(active);
}

void Component_DragMomentum::OnDrag(const platform::Vector2& delta) {
  if (!_dragEnabled) return;
  SetMomentumActive(false);
  m_dragDisplacementHistory.push_back(delta);
  while (m_dragDisplacementHistory.size() > k_dragDisplacementHistorySize) m_dragDisplacementHistory.pop_front();
}

void Component_DragMomentum::DragReleased() {
  if (!_dragEnabled) return;
  SetMomentumActive(true);
  m_residualDragTimeLeft = k_residualDragSeconds;
  platform::Vector2 sum;
  for (const platform::Vector2& delta : m_dragDisplacementHistory) sum = sum + delta;
  const auto count = static_cast<float>(m_dragDisplacementHistory.size());
  // Deltas of (1, 0), (2, 0) and (3, 0) give (2, 0) per frame; an empty history gives zero, which
  // Update ends in its first frame.
  m_residualVelocity = count > 0.0f ? platform::Vector3{sum.x / count, sum.y / count, 0.0f} : platform::Vector3{};
}

void Component_DragMomentum::Displace(const platform::Vector2& v) {
  DrawnObject* object = m_drawnObject.Get();
  if (!object) return;
  const platform::Vector2 next = object->Position2D() + v;
  const bool mayLeave = object->Definition() && object->Definition()->CanDropFarOutOfBounds;
  const Board* board = object->GetBoard();
  if (!mayLeave && board && !board->InWideBounds_WorldSpace({next.x, next.y, object->Z()})) {
    SetMomentumActive(false);
    m_dragDisplacementHistory.clear();
    return;
  }
  object->MoveRootPosition(v);
}

void Component_DragMomentum::Update() {
  if (!_momentumActive || !_dragEnabled) return;
  const float fractionLeft = std::fmax(0.0f, m_residualDragTimeLeft / k_residualDragSeconds);
  // The factor compounds: it is 0.9 on the first frame and 0.45 with one second left. With no time
  // left it is 0, so the speed check below is sure to end the fling.
  m_residualVelocity = m_residualVelocity * (k_residualVelocityDieoff * fractionLeft);
  Displace({m_residualVelocity.x, m_residualVelocity.y});
  m_residualDragTimeLeft -= engine().clock().deltaTime();
  const float speed =
      std::sqrt(m_residualVelocity.x * m_residualVelocity.x + m_residualVelocity.y * m_residualVelocity.y);
  if (speed <= k_residualVelocityMagnitudeTolerance) SetMomentumActive(false);
}

}  // namespace ashvale
