#include "game/GamePlayerDataHook.h"

#include <memory>

#include "board/DrawnObject.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GameRoot.h"
#include "game/Level.h"
#include "game/creatures/Monster.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {

void GamePlayerDataHook::OnSave(SaveData_PlayerData& record) {
  m_rest.OnSave(record);
  // The game's own settings and display choices are written as they stand now.
  record.m_campMergeRequiresOverlap = GameRoot::CampMergeRequiresOverlapToInitiate;
  record.m_campAllowChainReactions = GameRoot::CampAllowChainReactions;
  // The next object GUID, so that objects made in a later run never take a GUID already saved.
  record.m_guidCounter = DrawnObject::s_guidCounter;
  // The dragons' extra harvesters earned in play.
  record.m_earnedAdditionalConcurrentHarvesters = Monster::s_earnedAdditionalConcurrentHarvesters;
  const GameRoot* game = m_root.Get();
  if (game) {
    record.m_showingInfoBar = game->ShowingObjectInfoBar;
    record.m_scrollLockActive = game->ScrollLock_SavedState;
    record.m_notificationsPermission_asked_1 = game->NotificationPermissionPromptShown_1;
    record.m_notificationsPermission_asked_2 = game->NotificationPermissionPromptShown_2;
  }
  // The season pass once unlocked stays unlocked.
  if (GameRoot* root = m_root.Get())
    if (const auto& unlocked = root->Context().Features().royalPass.isFeatureUnlocked)
      record.m_unlockedRoyalPass = record.m_unlockedRoyalPass || unlocked();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  const bool inLevel = level && GameRoot::GameState() == GameStateID::InLevel && !GameRoot::IsChangingScenes;
  record.m_wasSavedInLevel = inLevel;
  record.m_savedInLevelID = inLevel ? level->ID() : std::string();
}

void GamePlayerDataHook::OnLoad(const SaveData_PlayerData& record) {
  m_rest.OnLoad(record);
  GameRoot::CampMergeRequiresOverlapToInitiate = record.m_campMergeRequiresOverlap;
  GameRoot::CampAllowChainReactions = record.m_campAllowChainReactions;
  // Read before any board is built; never lowered, so GUIDs handed out already stay unique.
  if (record.m_guidCounter > DrawnObject::s_guidCounter) DrawnObject::s_guidCounter = record.m_guidCounter;
  Monster::s_earnedAdditionalConcurrentHarvesters = record.m_earnedAdditionalConcurrentHarvesters;
  GameRoot* game = m_root.Get();
  if (game) {
    game->ShowingObjectInfoBar = record.m_showingInfoBar;
    game->ScrollLock_SavedState = record.m_scrollLockActive;
    game->NotificationPermissionPromptShown_1 = record.m_notificationsPermission_asked_1;
    game->NotificationPermissionPromptShown_2 = record.m_notificationsPermission_asked_2;
  }
  if (game && record.m_unlockedRoyalPass)
    if (const auto& unlock = game->Context().Features().royalPass.setFeatureUnlocked) unlock();
  if (game && record.m_wasSavedInLevel && record.m_savedInLevelID)
    game->GamePreviouslyExitedOnLevelID = *record.m_savedInLevelID;
}

void GamePlayerDataHook::Install(GameRoot& root) {
  PlayerDataHooks::Install(PlayerDataPart::Game, std::make_shared<GamePlayerDataHook>(root.Link()));
}

}  // namespace ashvale
