/*
 * Starts the live events as one synchronous load step.
 */
#include "game/EventsLoadModule.h"

#include "game/LiveEventHooks.h"

namespace ashvale {

platform::Promise EventsLoadModule::ProtectedRun() {
  if (const GameRoot* root = m_root.Get()) root->LiveEvents().init();
  // Runs even when the root is gone.
  if (_postInitAction) _postInitAction();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
