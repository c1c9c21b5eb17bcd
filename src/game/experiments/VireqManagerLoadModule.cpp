/*
 * Calls Init when the game root and its manager both exist; otherwise the step resolves without
 * doing anything.
 */
#include "game/experiments/VireqManagerLoadModule.h"

#include "app/ILoadingGameRoot.h"
#include "game/experiments/VireqManager.h"

namespace ashvale {

platform::Promise VireqManagerLoadModule::ProtectedRun() {
  if (ashvale::VireqManager* manager = m_game != nullptr ? m_game->VireqManager() : nullptr) manager->Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
