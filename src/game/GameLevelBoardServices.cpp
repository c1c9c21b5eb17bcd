#include "game/GameLevelBoardServices.h"

#include <utility>

#include "game/Game.h"
#include "game/Level.h"
#include "board/DrawnObject.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

Level* CurrentLevel() {
  Game* game = Game::Instance();
  return game ? game->CurrentLevel() : nullptr;
}

}  // namespace

bool GameLevelBoardServices::GameExists() const { return Game::Instance() != nullptr; }
bool GameLevelBoardServices::HasCurrentLevel() const { return CurrentLevel() != nullptr; }

bool GameLevelBoardServices::CurrentLevelLoadComplete() const {
  const Level* level = CurrentLevel();
  return level && level->LoadComplete();
}

bool GameLevelBoardServices::IsLevelPlaying() const {
  const Level* level = CurrentLevel();
  return level && level->State() == LevelStateID::Playing;
}

bool GameLevelBoardServices::IsSimulationPaused() const { return Game::IsSimulationPaused(); }
bool GameLevelBoardServices::IsChangingScenes() const { return Game::IsChangingScenes; }
bool GameLevelBoardServices::IsShuttingDown() const { return Game::IsShuttingDown; }

void GameLevelBoardServices::Defeated() {
  Level* level = CurrentLevel();
  if (!level || level->State() == LevelStateID::Complete || level->State() == LevelStateID::Defeat) return;
  level->SetState(LevelStateID::Defeat);
}

void GameLevelBoardServices::UpdatePointsCount(int delta, bool isBonusPoints) {
  if (Level* level = CurrentLevel()) level->UpdatePointsCount(delta, isBonusPoints);
}

void GameLevelBoardServices::RegisterGameAction(BoardActionID action, DrawnObject& object, int count) {
  if (action == BoardActionID::Match) {
    const Level* level = CurrentLevel();
    platform::EngineLog::Log("Level " + (level ? level->ID() : std::string("?")) + ": " + object.PrefabName() +
                             " merged");
  }
  BoardServices::RegisterGameAction(action, object, count);
}

void GameLevelBoardServices::RaiseSystemEvent(SystemEventType type, BoxedValue data) {
  if (Game* game = Game::Instance()) game->SystemEvents().RaiseEvent(type, std::move(data));
}

}  // namespace ashvale
