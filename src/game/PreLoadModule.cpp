#include "game/PreLoadModule.h"

#include "core/ErrorReporting.h"

namespace ashvale {

platform::Promise PreLoadModule::ProtectedRun() {
  ErrorReporting::RecordLog("Load game data - Start");
  // A destroyed or empty entry reads as none and is skipped.
  for (const auto& entry : _enableAfterLoading) {
    if (platform::GameObject* object = entry.Get()) object->SetActive(false);
  }
  return platform::Promise::Resolved();
}

}  // namespace ashvale
