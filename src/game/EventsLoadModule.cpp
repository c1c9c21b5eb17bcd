#include "game/EventsLoadModule.h"

#include "game/LiveEventHooks.h"

namespace ashvale {

platform::Promise EventsLoadModule::ProtectedRun() {
  LiveEventHooks::Current().init();
  if (_postInitAction) _postInitAction();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
