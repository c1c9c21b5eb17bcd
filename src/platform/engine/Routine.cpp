/*
 * Reports a routine as running only while its state exists and is unfinished.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/RoutineState.h"

namespace platform {

bool RoutineHandle::IsRunning() const {
  const auto state = m_state.lock();
  return state && !state->Finished();
}

}  // namespace platform
