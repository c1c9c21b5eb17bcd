#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {

// Scheduler state of one started routine (engine-internal).
struct RoutineState {
  Routine::Handle handle;
  Component* owner = nullptr;
  LifeCheck ownerLife;
  int frameSet = 0;       // frame in which the current wait began
  double target = 0.0;    // end time of a timed wait
  std::shared_ptr<RoutineState> child;  // the nested routine waited for
  bool done = false;
  bool stopped = false;
  bool running = false;

  RoutineState() = default;
  RoutineState(const RoutineState&) = delete;
  RoutineState& operator=(const RoutineState&) = delete;
  ~RoutineState() {
    if (handle) handle.destroy();
  }
  bool Finished() const { return done || stopped; }
  bool OwnerAlive() const { return ownerLife.Alive(); }
};

}  // namespace platform
