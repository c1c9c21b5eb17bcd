#pragma once

#include "platform/engine/Routine.h"

namespace ashvale {

// Starts and stops per-frame resumable routines for code that has no scene object of its own.
class IRoutineController {
 public:
  virtual ~IRoutineController() = default;
  virtual platform::RoutineHandle Start(platform::Routine routine) = 0;
  virtual void Stop(const platform::RoutineHandle& handle) = 0;
};

// Runs the routines on the process-wide scene host.
class RoutineController final : public IRoutineController {
 public:
  platform::RoutineHandle Start(platform::Routine routine) override;
  void Stop(const platform::RoutineHandle& handle) override;
};

}  // namespace ashvale
