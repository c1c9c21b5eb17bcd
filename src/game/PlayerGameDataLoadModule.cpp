#include "game/PlayerGameDataLoadModule.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <stdexcept>

#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/QVDate.h"
#include "economy/Currencies.h"
#include "economy/rewards/RenewableCurrencyManager.h"
#include "game/GameRoot.h"
#include "platform/engine/EngineLog.h"
#include "app/IPersistencyService.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/QVUnreadableRow.h"
#include "save/records/SaveData_DailyQuest.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/sync/QVSyncManagerSQLite.h"

namespace ashvale {
namespace {

// Set when the new-game hook wrote a new player's first record in this run.
bool s_newPlayerRecordWritten = false;

IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

}  // namespace

void PlayerGameDataLoadModule::InstallNewGameHook(ILoadingGameRoot* game) {
  NewGameHook hook;
  hook.setNewGameData = [] { Currencies::SetNewGameData(); };
  hook.createPlayerData = [game] {
    s_newPlayerRecordWritten = true;
    QVSyncObject data = SaveData_PlayerData::GetSaveDataObject(game, Preferences()).Export();
    SyncData_Player::SetNewPlayerNonDefaultValues(data);
    return data;
  };
  QVSyncManagerSQLite::SetNewGameHook(std::move(hook));
}

platform::Promise PlayerGameDataLoadModule::ProtectedRun() {
  if (m_game == nullptr) throw std::runtime_error("The game root is missing: the player data has nowhere to go");

  // The player record's daily-quest part; none for a new game or a record without one.
  std::optional<SaveData_DailyQuest> dailyQuest;
  QVSaveLoad::LoadResult<SaveData_PlayerData> loaded = QVSaveLoad::TryLoad<SaveData_PlayerData>(SaveData_PlayerData::ID);
  if (loaded.unreadable) {
    // A stored player record that does not read is no new game: starting one would overwrite it.
    // The module fails naming the row and the key; nothing is applied and no save accessor is set,
    // so this run writes no player record over it.
    platform::EngineLog::LogError(ModuleName() + ": the saved player data is unreadable (" +
                                  loaded.unreadable->Describe() + "); the load stops and the row is kept");
    return platform::Promise::Rejected(std::make_exception_ptr(QVUnreadableRowError(std::move(*loaded.unreadable))));
  }
  if (const std::shared_ptr<SaveData_PlayerData> saved = std::move(loaded.record)) {
    const std::int64_t savedAt = saved->LastSavedTime;
    saved->InitGameWithLoadedPlayerData(m_game, Preferences());
    if (s_newPlayerRecordWritten) {
      platform::EngineLog::Log(ModuleName() + ": a new game starts with its first player record");
    } else {
      platform::EngineLog::Log(ModuleName() + ": loaded the saved player data, last saved at " + std::to_string(savedAt));
    }
    if (saved->m_dailyQuestData) dailyQuest.emplace(*saved->m_dailyQuestData);
  } else {
    platform::EngineLog::Log(ModuleName() + ": no saved player data; a new game starts");
    Currencies::SetNewGameData();
    // The renewable currencies take their parked records from an empty player record, so a game
    // without a save still has them (their caps and first amounts).
    if (GameRoot* game = GameRoot::Of(m_game)) game->Renewables().OnLoad(SaveData_PlayerData{});
    m_game->SetLastSavedTime(QVDate::CurrentUnixTimeInS_Synced());
    // Setting the last session time again recomputes the days since that session.
    m_game->SetLastSessionTime(m_game->LastSessionTime());
  }

  // From now on every save of the essential files writes the live player record.
  // A save asked for once the game root is gone writes no player file rather than read a destroyed
  // root (a root that is not the game's own keeps the plain pointer).
  ILoadingGameRoot* game = m_game;
  const bool linked = GameRoot::Of(game) != nullptr;
  const GameRootLink link = GameRoot::LinkOf(game);
  QVSaveLoad::SetSaveAccessor(SaveData_PlayerData::ID, [game, linked, link]() -> QVSaveLoad::Record {
    ILoadingGameRoot* live = linked ? link.Get() : game;
    if (!live) return nullptr;
    return std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(live, Preferences()));
  });

  if (m_onDailyQuestDataRecieved) m_onDailyQuestDataRecieved(dailyQuest ? &*dailyQuest : nullptr);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
