/*
 * Turns pause, quit and destruction of the hook into a call to the owner's PersistUnflushed;
 * resuming, or a detached owner, does nothing.
 */
#include "save/PersistencyLifecycleHook.h"

#include "save/PersistencyService.h"

namespace ashvale {

void PersistencyLifecycleHook::OnApplicationPause(bool paused) {
  if (paused) Persist();
}

void PersistencyLifecycleHook::OnApplicationQuit() {
  Persist();
}

void PersistencyLifecycleHook::OnDestroy() {
  Persist();
}

void PersistencyLifecycleHook::Persist() {
  if (m_owner) m_owner->PersistUnflushed();
}

}  // namespace ashvale
