#include "game/PlayerGameDataLoadModule.h"

#include <stdexcept>

#include "core/QVDate.h"
#include "economy/Currencies.h"
#include "game/PendingLoadModules.h"

namespace ashvale {

platform::Promise PlayerGameDataLoadModule::ProtectedRun() {
  if (m_game == nullptr) throw std::runtime_error("The game root is missing: the player data has nowhere to go");

  // The save engine is not in this build, so no player record is ever found: every start is a
  // new game.
  LogNotInThisBuild(ModuleName(), "loading the saved player record (local save engine)");
  const SaveData_DailyQuest* dailyQuest = nullptr;
  Currencies::SetNewGameData();
  m_game->SetLastSavedTime(QVDate::CurrentUnixTimeInS_Synced());
  // Setting the last session time again recomputes the days since that session.
  m_game->SetLastSessionTime(m_game->LastSessionTime());

  if (m_onDailyQuestDataRecieved) m_onDailyQuestDataRecieved(dailyQuest);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
