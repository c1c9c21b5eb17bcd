#include "game/GameMonsterServices.h"

#include "app/AshvaleAppConfig.h"
#include "board/DrawnObject.h"
#include "game/Game.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/LevelDataManager.h"
#include "game/creatures/Monster.h"
#include "platform/engine/EngineLog.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "ui/ScriptLocalization.h"

namespace ashvale {
namespace {

// The game part of the player record: passed through as loaded, with the earned harvester slots
// taken from and given to the dragons.
class GamePartHook final : public IPlayerDataHook {
 public:
  void OnSave(SaveData_PlayerData& record) override {
    m_passThrough.OnSave(record);
    record.m_earnedAdditionalConcurrentHarvesters = Monster::s_earnedAdditionalConcurrentHarvesters;
  }
  void OnLoad(const SaveData_PlayerData& record) override {
    m_passThrough.OnLoad(record);
    Monster::s_earnedAdditionalConcurrentHarvesters = record.m_earnedAdditionalConcurrentHarvesters;
  }

 private:
  PassThroughPlayerDataHook m_passThrough{PlayerDataPart::Game};
};

}  // namespace

bool GameMonsterServices::CampAutonomyOn() const {
  return Game::CampAutonomyOn;
}

bool GameMonsterServices::InAnEventArea_Type1_ResourceCollection() const {
  return Game::InAnEventArea_Type1_ResourceCollection();
}

bool GameMonsterServices::InLevelOrHome() const {
  return Game::InLevelOrHome();
}

std::string GameMonsterServices::CurrentLevelID() const {
  const Game* game = Game::Instance();
  return game != nullptr && game->CurrentLevel() != nullptr ? game->CurrentLevel()->ID() : std::string();
}

std::int32_t GameMonsterServices::NumLevelsWon() const {
  return LevelDataManager::GetNumLevelsWon();
}

bool GameMonsterServices::DragonPauseEnabled() const {
  return AshvaleAppConfig::DRAGON_PAUSE_ENABLED();
}

bool GameMonsterServices::ManualWakeSleepEnabled() const {
  return AshvaleAppConfig::MANUAL_WAKE_SLEEP_ENABLED();
}

std::string GameMonsterServices::LocalisedTerm(std::string_view term) const {
  return ScriptLocalization::Get(term);
}

void GameMonsterServices::ShowRedInfoText(DrawnObject& over, std::string_view text) {
  // The floating texts come with the in-world interface; until then the log shows them.
  platform::EngineLog::Log("[Info] " + over.PrefabName() + ": " + std::string(text));
}

void GameMonsterServices::InstallPlayerDataHook() {
  PlayerDataHooks::Install(PlayerDataPart::Game, std::make_shared<GamePartHook>());
}

void GameMonsterServices::ZomblinKilled() {
  GoalManager::ZomblinKilled();
}

}  // namespace ashvale
