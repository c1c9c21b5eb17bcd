/*
 * Answers path queries through one replaceable provider, by default one that asks the running
 * engine on each call.
 */
#include "services/analytics/sdk/PathProvider.h"

#include <utility>

#include "platform/engine/Engine.h"

namespace ashvale {

namespace {
std::shared_ptr<IPathProvider>& Slot() {
  // Built on first use, so it is ready even for a call made during static initialisation.
  static std::shared_ptr<IPathProvider> provider = std::make_shared<EnginePathProvider>();
  return provider;
}
}  // namespace

std::string EnginePathProvider::GetPersistentDataPath() const {
  platform::Engine* engine = platform::Engine::Current();
  return engine != nullptr ? engine->application().persistentDataPath.string() : std::string();
}

std::string EnginePathProvider::GetDataPath() const {
  platform::Engine* engine = platform::Engine::Current();
  return engine != nullptr ? engine->resources().root().string() : std::string();
}

IPathProvider& PathProvider::Instance() { return *Slot(); }

void PathProvider::SetInstance(std::shared_ptr<IPathProvider> provider) {
  // Null restores the engine provider, so Instance never dereferences an empty pointer. Replacing
  // the provider can destroy the old one, so references from Instance must not be kept.
  Slot() = provider ? std::move(provider) : std::make_shared<EnginePathProvider>();
}

}  // namespace ashvale
