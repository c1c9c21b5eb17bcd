/*
 * Looks up the game root once, at construction, and starts its manager when the step runs; without
 * a root the step still resolves.
 */
#include "game/W2EManagerLoadModule.h"

#include "economy/rewards/W2EManager.h"
#include "game/GameRoot.h"

namespace ashvale {

W2EManagerLoadModule::W2EManagerLoadModule(const LoadGameDataParameters& p)
    : APromiseScriptLoadModule(p.StepLabel), m_game(GameRoot::Of(p.Game)) {}

platform::Promise W2EManagerLoadModule::ProtectedRun() {
  if (m_game) m_game->W2E().Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
