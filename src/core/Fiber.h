#pragma once

#include <any>
#include <atomic>
#include <vector>

#include "core/QuorEvent.h"
#include "core/TaskRoutine.h"

namespace ashvale {

struct FiberTerminatedEventArgs {
  std::any Result;  // the last value the fiber's routines yielded
};

// Steps a routine and the routines it hands over to, one step per call. A routine that yields
// another routine is suspended on a stack until that one has ended; it goes on at the next step.
class Fiber {
 public:
  explicit Fiber(TaskRoutine routine) : _currentRoutine(std::move(routine)) {}
  Fiber(const Fiber&) = delete;
  Fiber& operator=(const Fiber&) = delete;

  // One step; false once the fiber has ended (FiberTerminated is raised then, once). A step that
  // arrives while the fiber is stepping does nothing and answers true. A routine that raises ends
  // the whole fiber; the exception goes to the caller.
  bool Step();
  bool IsAlive() const { return _alive.load(); }

  QuorEvent<const FiberTerminatedEventArgs&> FiberTerminated;

 private:
  std::vector<TaskRoutine> _stackFrame;
  TaskRoutine _currentRoutine;
  std::atomic<bool> _isStepping{false};
  std::atomic<bool> _alive{true};
  std::any _lastYielded;
};

}  // namespace ashvale
