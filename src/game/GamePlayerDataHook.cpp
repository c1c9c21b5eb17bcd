#include "game/GamePlayerDataHook.h"

#include <memory>

#include "board/DrawnObject.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/creatures/Monster.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {

void GamePlayerDataHook::OnSave(SaveData_PlayerData& record) {
  m_rest.OnSave(record);
  // The game's own settings and display choices are written as they stand now.
  record.m_campMergeRequiresOverlap = Game::CampMergeRequiresOverlapToInitiate;
  record.m_campAllowChainReactions = Game::CampAllowChainReactions;
  // The next object GUID, so that objects made in a later run never take a GUID already saved.
  record.m_guidCounter = DrawnObject::s_guidCounter;
  // The dragons' extra harvesters earned in play.
  record.m_earnedAdditionalConcurrentHarvesters = Monster::s_earnedAdditionalConcurrentHarvesters;
  const Game* game = Game::Instance();
  if (game) {
    record.m_showingInfoBar = game->ShowingObjectInfoBar;
    record.m_scrollLockActive = game->ScrollLock_SavedState;
    record.m_notificationsPermission_asked_1 = game->NotificationPermissionPromptShown_1;
    record.m_notificationsPermission_asked_2 = game->NotificationPermissionPromptShown_2;
  }
  const Level* level = game ? game->CurrentLevel() : nullptr;
  const bool inLevel = level && Game::GameState() == GameStateID::InLevel && !Game::IsChangingScenes;
  record.m_wasSavedInLevel = inLevel;
  record.m_savedInLevelID = inLevel ? level->ID() : std::string();
}

void GamePlayerDataHook::OnLoad(const SaveData_PlayerData& record) {
  m_rest.OnLoad(record);
  Game::CampMergeRequiresOverlapToInitiate = record.m_campMergeRequiresOverlap;
  Game::CampAllowChainReactions = record.m_campAllowChainReactions;
  // Read before any board is built; never lowered, so GUIDs handed out already stay unique.
  if (record.m_guidCounter > DrawnObject::s_guidCounter) DrawnObject::s_guidCounter = record.m_guidCounter;
  Monster::s_earnedAdditionalConcurrentHarvesters = record.m_earnedAdditionalConcurrentHarvesters;
  Game* game = Game::Instance();
  if (game) {
    game->ShowingObjectInfoBar = record.m_showingInfoBar;
    game->ScrollLock_SavedState = record.m_scrollLockActive;
    game->NotificationPermissionPromptShown_1 = record.m_notificationsPermission_asked_1;
    game->NotificationPermissionPromptShown_2 = record.m_notificationsPermission_asked_2;
  }
  if (game && record.m_wasSavedInLevel && record.m_savedInLevelID)
    game->GamePreviouslyExitedOnLevelID = *record.m_savedInLevelID;
}

void GamePlayerDataHook::Install() {
  PlayerDataHooks::Install(PlayerDataPart::Game, std::make_shared<GamePlayerDataHook>());
}

}  // namespace ashvale
