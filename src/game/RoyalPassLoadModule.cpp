/*
 * Starts the royal pass through the init hook in the game context's features; without a game or
 * hook it only logs, and both paths return a resolved promise.
 */
#include "game/RoyalPassLoadModule.h"

#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GameRoot.h"
#include "game/PendingLoadModules.h"

namespace ashvale {

platform::Promise RoyalPassLoadModule::ProtectedRun() {
  const RoyalPassHooks* hooks = m_game ? &m_game->Context().Features().royalPass : nullptr;
  if (!hooks || !hooks->init) {
    LogNotInThisBuild(ModuleName(), "the royal pass (royal pass)");
    return platform::Promise::Resolved();
  }
  hooks->init(*m_game);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
