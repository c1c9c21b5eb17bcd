/*
 * Rejects the step when no engine is running, since the language set-up takes the engine by
 * reference; otherwise initialises the languages and returns an already resolved promise.
 */
#include "game/LocalisationLoadModule.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "ui/localisation/LanguageManager.h"

namespace ashvale {

platform::Promise LocalisationLoadModule::ProtectedRun() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return platform::Promise::Rejected(std::make_exception_ptr(std::runtime_error("no running engine")));
  LanguageManager::Initialize(*engine);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
