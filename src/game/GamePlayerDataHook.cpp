#include "game/GamePlayerDataHook.h"

#include <memory>

#include "game/Game.h"
#include "game/Level.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {

void GamePlayerDataHook::OnSave(SaveData_PlayerData& record) {
  m_rest.OnSave(record);
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  const bool inLevel = level && Game::GameState() == GameStateID::InLevel && !Game::IsChangingScenes;
  record.m_wasSavedInLevel = inLevel;
  record.m_savedInLevelID = inLevel ? level->ID() : std::string();
}

void GamePlayerDataHook::OnLoad(const SaveData_PlayerData& record) {
  m_rest.OnLoad(record);
  Game* game = Game::Instance();
  if (game && record.m_wasSavedInLevel && record.m_savedInLevelID)
    game->GamePreviouslyExitedOnLevelID = *record.m_savedInLevelID;
}

void GamePlayerDataHook::Install() {
  PlayerDataHooks::Install(PlayerDataPart::Game, std::make_shared<GamePlayerDataHook>());
}

}  // namespace ashvale
