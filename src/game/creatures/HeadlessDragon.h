#pragma once

#include <functional>
#include <limits>
#include <string_view>

#include "core/RangeF.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ashvale {

// A point a decorative dragon walks to.
struct QVDestination {
  platform::Vector3 position;
};

// Walks a scene object from destination to destination with idle pauses between: the direction is
// fixed at the start of each walk (a destination that moves is not followed) and the object lands
// exactly on the destination. Off until StartWandering.
class QVWanderer final : public platform::Component {
 public:
  using DestinationFunction = std::function<QVDestination(int zoneId)>;

  QVWanderer() : Component(platform::Ticks::None) {}

  void Init(float speed, float speedFactor, RangeF idleTimeRange, DestinationFunction getDestination, int zoneId);
  void StartWandering();
  void StopWandering();

  float speed = 0.0f;
  float speedFactor = 1.0f;
  RangeF idleTimeRange;
  int zoneId = 0;
  DestinationFunction getDestination;

 protected:
  void Awake() override;

 private:
  platform::Routine Loop();
  platform::RoutineHandle m_loop;
};

// Bobs a scene object up and down without end (after a random delay), from its local height to that
// height plus displacementY and back. Off until StartFlying.
class QVFlying final : public platform::Component {
 public:
  QVFlying() : Component(platform::Ticks::None) {}

  void Init(float displacementY, float animationDuration, RangeF animationDelayRange);
  void StartFlying();
  void StopFlying();

  float displacementY = 0.0f;
  float animationDuration = 0.0f;
  RangeF animationDelayRange;

 protected:
  void Awake() override;

 private:
  platform::Routine FlyingLoop();
  platform::RoutineHandle m_loop;
};

// A copy of the template without its board logic that wanders between the destinations the
// function gives and bobs as it flies; no save data. None for a template that does not exist or
// whose bundle is not loaded. The moving root is returned.
platform::GameObject* SpawnHeadlessDragon(std::string_view prefabName, const platform::Vector3& position,
                                          platform::Transform* parent, QVWanderer::DestinationFunction getDestination,
                                          int zoneId);

}  // namespace ashvale
