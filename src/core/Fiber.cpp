/*
 * Runs nested routines depth first, with at most one MoveNext per step and the suspended outer
 * routines on a stack.
 */
#include "core/Fiber.h"

#include <utility>

namespace ashvale {

bool Fiber::Step() {
  if (!_alive.load()) return false;
  // The exchange lets one caller in at a time; Release clears the flag on every later exit, the
  // throwing one included.
  if (_isStepping.exchange(true)) return true;
  struct Release {
    std::atomic<bool>& flag;
    ~Release() { flag.store(false); }
  } release{_isStepping};

  bool advanced = false;
  try {
    advanced = _currentRoutine.MoveNext();
  } catch (...) {
    _stackFrame.clear();
    _currentRoutine = TaskRoutine();
    _alive.store(false);
    throw;
  }
  if (advanced) {
    if (TaskRoutine nested = _currentRoutine.TakeNested()) {
      _stackFrame.push_back(std::move(_currentRoutine));
      _currentRoutine = std::move(nested);
    } else {
      _lastYielded = _currentRoutine.Current();
    }
    return true;
  }
  if (!_stackFrame.empty()) {
    _currentRoutine = std::move(_stackFrame.back());
    _stackFrame.pop_back();
    return true;
  }
  _currentRoutine = TaskRoutine();
  // Cleared before the event is raised, so handlers already see the fiber as ended.
  _alive.store(false);
  FiberTerminated.Invoke(FiberTerminatedEventArgs{_lastYielded});
  return false;
}

}  // namespace ashvale
