#pragma once

// Whether the home camp has loaded and is being played: host plays wait for it before they tap
// the camp or read its board.

#include "game/Game.h"
#include "game/Level.h"
#include "platform/engine/Engine.h"

namespace host_test {

inline bool CampPlaying() {
  const ashvale::Game* game = ashvale::Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  return platform::Engine::Current() && ashvale::Game::GameState() == ashvale::GameStateID::InLevel && level &&
         level->ID() == "Level_Home" && level->State() == ashvale::LevelStateID::Playing;
}

}  // namespace host_test
