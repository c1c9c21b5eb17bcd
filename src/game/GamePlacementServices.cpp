/*
 * Carries out what placing objects on the board asks of the game: dialogs, effects, chest
 * analytics and the rewards to bring home. A reward takes the longest path: the orb is turned into
 * a save record, the record is prepared and appended to the level's bring-home file, and the new
 * count goes to the loot button.
 */
#include "game/GamePlacementServices.h"

#include <memory>
#include <optional>
#include <string>

#include "board/AVUtils.h"
#include "board/Tween.h"
#include "board/DrawnObject.h"
#include "board/data/SaveData_BringHome.h"
#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SaveData_Monster.h"
#include "game/GameBoardAnalytics.h"
#include "game/GameDialogs.h"
#include "game/GamePlace.h"
#include "ui/Component_NGUI_LevelLootWorldButton.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/QVSyncManager.h"

namespace ashvale {

bool GamePlacementServices::InHomeCamp() const { return GamePlace(Root()).InHomeCampArea(); }

// Callers pass localisation terms, not finished text; they are translated here.
void GamePlacementServices::ShowOneButtonDialog(std::string_view titleTerm, std::string_view bodyTerm,
                                                std::string_view buttonTerm, const MatchObjectDefinition* focus) {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         GameDialogs::LocalisedTerm(titleTerm), GameDialogs::LocalisedTerm(bodyTerm),
                         GameDialogs::LocalisedTerm(buttonTerm), true, GameDialogs::Shared(focus), false, nullptr,
                         nullptr),
                     PopupAdditionMode::STACK);
}

void GamePlacementServices::ProcessRewardObjectForSave(SaveData_DrawnObject& record) {
  // An object recorded before its first frame (an orb made only to be carried) has no GUID yet. The
  // carried records are kept by GUID, so it takes the next one now and stays apart from the others.
  if (record.m_guid == DrawnObject::k_NO_GUID) record.m_guid = DrawnObject::s_guidCounter++;
  // Anything without dragon data is finished here, with its GUID already settled above.
  if (!record.m_exists_monsterData || !record.m_monsterData) return;
  // The dragon's data is kept in exported form, so it is unpacked, changed and exported again.
  // Clearing the level id leaves the carried dragon tied to no level.
  SaveData_Monster monster(*record.m_monsterData);
  monster.m_currentLevelID = std::string();
  record.m_monsterData = monster.Export();
}

bool GamePlacementServices::AddItemToSavedBringHomeRewards(std::string_view levelId, DrawnObject& orb) {
  const std::optional<std::size_t> waiting = AddRecordToSavedBringHomeRewards(levelId, orb.GetSaveDataObject());
  // An empty result means the reward was not accepted; the button keeps its count and the caller
  // gets false.
  if (!waiting) return false;
  Component_NGUI_LevelLootWorldButton::SetCurrentLevelRewardCount(static_cast<int>(*waiting));
  return true;
}

std::optional<std::size_t> GamePlacementServices::AddRecordToSavedBringHomeRewards(std::string_view levelId,
                                                                                   SaveData_DrawnObject record) {
  const IQVSyncManager* manager = QVSyncManager::Peek();
  // Tested before the record is prepared, so that a refused reward does not use up a GUID.
  if (!manager || !manager->IsConnected()) return std::nullopt;
  ProcessRewardObjectForSave(record);
  // Copied now for the log line, because the record is moved into the list before that line runs.
  const std::string prefab = record.m_prefabName.value_or(std::string());
  const std::string file = QVSaveLoad::GetBringItemsFilename(std::string(levelId));
  std::shared_ptr<SaveData_BringHome> bringHome = QVSaveLoad::Load<SaveData_BringHome>(file);
  // The first reward of a level finds no file, so the record and its list are created here. With 2
  // rewards already waiting, the method returns 3.
  if (!bringHome) bringHome = std::make_shared<SaveData_BringHome>();
  if (!bringHome->m_drawnObjectsData) bringHome->m_drawnObjectsData.emplace();
  bringHome->m_drawnObjectsData->push_back(std::move(record));
  // Read before the save call, which moves the pointer away.
  const std::size_t waiting = bringHome->m_drawnObjectsData->size();
  platform::EngineLog::Log("Bring-home rewards of " + std::string(levelId) + ": " + prefab + " added (" +
                           std::to_string(waiting) + " waiting)");
  (void)QVSaveLoad::TrySave(std::move(bringHome), file, true);
  return waiting;
}

void GamePlacementServices::ShakeCameraVerticalImpact() { Tween::ShakeCamera_VerticalImpact(); }

void GamePlacementServices::PlayMergeParticlesAndSound(DrawnObject& object) {
  DrawnObject::CreateMatchParticlesFor(object);
  object.PlayMatchCreatedSound();
}


bool GamePlacementServices::IsGemLockedChest(const DrawnObject& object) const {
  return AVUtils::IsGemLockedChest(object);
}

void GamePlacementServices::SendChestAnalyticsEvent(std::string_view action, DrawnObject& chest) {
  GameBoardAnalytics::SendChestEvent(Root(), action, chest);
}

}  // namespace ashvale
