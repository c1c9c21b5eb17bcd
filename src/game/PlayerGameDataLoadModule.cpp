#include "game/PlayerGameDataLoadModule.h"

#include <memory>
#include <stdexcept>

#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/QVDate.h"
#include "economy/Currencies.h"
#include "game/PendingLoadModules.h"
#include "net/Logger.h"
#include "app/IPersistencyService.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/sync/QVSyncManagerSQLite.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& s_log = Logger::Factory::Create<PlayerGameDataLoadModule>();
  return s_log;
}

IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

}  // namespace

void PlayerGameDataLoadModule::InstallNewGameHook(ILoadingGameRoot* game) {
  NewGameHook hook;
  hook.setNewGameData = [] { Currencies::SetNewGameData(); };
  hook.createPlayerData = [game] {
    QVSyncObject data = SaveData_PlayerData::GetSaveDataObject(game, Preferences()).Export();
    SyncData_Player::SetNewPlayerNonDefaultValues(data);
    return data;
  };
  QVSyncManagerSQLite::SetNewGameHook(std::move(hook));
}

platform::Promise PlayerGameDataLoadModule::ProtectedRun() {
  if (m_game == nullptr) throw std::runtime_error("The game root is missing: the player data has nowhere to go");

  const SaveData_DailyQuest* dailyQuest = nullptr;
  if (const std::shared_ptr<SaveData_PlayerData> saved = QVSaveLoad::Load<SaveData_PlayerData>(SaveData_PlayerData::ID)) {
    saved->InitGameWithLoadedPlayerData(m_game, Preferences());
    Log().Info("Loaded the saved player data (last saved at {0})", saved->LastSavedTime);
    // The daily-quest record type is not in this build; its saved form stays in the player record.
    LogNotInThisBuild(ModuleName(), "the daily-quest record (daily features)");
  } else {
    Log().Info("No saved player data: a new game starts");
    Currencies::SetNewGameData();
    m_game->SetLastSavedTime(QVDate::CurrentUnixTimeInS_Synced());
    // Setting the last session time again recomputes the days since that session.
    m_game->SetLastSessionTime(m_game->LastSessionTime());
  }

  // From now on every save of the essential files writes the live player record.
  ILoadingGameRoot* game = m_game;
  QVSaveLoad::SetSaveAccessor(SaveData_PlayerData::ID, [game]() -> QVSaveLoad::Record {
    return std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(game, Preferences()));
  });

  if (m_onDailyQuestDataRecieved) m_onDailyQuestDataRecieved(dailyQuest);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
