#pragma once

#include <deque>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;

// The fling of a board object after a drag: the mean of the last drag deltas carries on as a
// velocity (world units per frame) that dies away over 2 s, moving the root directly (the object's
// target cells stay). A fling that would take an object outside the board's wide bounds stops at
// once, unless its definition may drop far outside. The component runs only while a fling does.
class Component_DragMomentum : public platform::Component {
 public:
  static constexpr float k_residualDragSeconds = 2.0f;
  static constexpr float k_residualVelocityDieoff = 0.9f;
  static constexpr std::size_t k_dragDisplacementHistorySize = 3;
  static constexpr float k_residualVelocityMagnitudeTolerance = 0.0025f;

  Component_DragMomentum() : Component(platform::Ticks::Update) {}

  // Every drag frame: stops a fling and remembers the delta (the last 3).
  void OnDrag(const platform::Vector2& delta);
  // Release: the fling starts with the mean of the held deltas.
  void DragReleased();
  void SetMomentumActive(bool active);
  void ToggleDragEnabled(bool enabled) { _dragEnabled = enabled; }
  // Moves the root by v, unless that leaves the wide bounds (the fling then stops).
  void Displace(const platform::Vector2& v);

  bool MomentumActive() const { return _momentumActive; }
  const platform::Vector3& ResidualVelocity() const { return m_residualVelocity; }

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::Handle<DrawnObject> m_drawnObject;
  std::deque<platform::Vector2> m_dragDisplacementHistory;
  platform::Vector3 m_residualVelocity;
  float m_residualDragTimeLeft = 0.0f;
  bool _momentumActive = false;
  bool _dragEnabled = true;
};

}  // namespace ashvale
