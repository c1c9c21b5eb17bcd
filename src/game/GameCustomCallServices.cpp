#include "game/GameCustomCallServices.h"

#include "app/AshvaleAppConfig.h"
#include "core/GlobalsSceneUtils.h"
#include "game/Game.h"
#include "game/Level.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

bool GameCustomCallServices::InLevelState() const {
  return Game::Instance() != nullptr && Game::GameState() == GameStateID::InLevel;
}

std::string GameCustomCallServices::CurrentLevelId() const {
  const Game* game = Game::Instance();
  return game && game->CurrentLevel() ? game->CurrentLevel()->ID() : std::string();
}

void GameCustomCallServices::SaveAfterGrant() {
  Game* game = Game::Instance();
  if (game == nullptr) return;
  platform::EngineLog::Log("Game: saving after a paid grant");
  game->SaveCurrentSceneAndPlayerData(false);
}

void GameCustomCallServices::PlayFireworksAt(int count, const platform::Vector3& position) {
  GlobalsSceneUtils::PlayFireworksAt(count, position);
}

bool GameCustomCallServices::DensFeatureEnabled() const {
  return AshvaleAppConfig::DEN_FEATURE_ENABLED();
}

}  // namespace ashvale
