#include "game/W2EManagerLoadModule.h"

#include "economy/rewards/W2EManager.h"
#include "game/Game.h"

namespace ashvale {

W2EManagerLoadModule::W2EManagerLoadModule(const LoadGameDataParameters& p)
    : APromiseScriptLoadModule(p.StepLabel), m_game(dynamic_cast<Game*>(p.Game)) {}

platform::Promise W2EManagerLoadModule::ProtectedRun() {
  Game* game = m_game ? m_game : Game::Instance();
  if (game) game->W2E().Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
