#pragma once

#include <functional>
#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/ILoadingGameRoot.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Applies the player's saved data ("_playerData" through the save facade), or, when there is none,
// starts a new game: the new-game currencies, the last-saved time set to the synchronised now and
// the days since the last session recomputed. Registers the player record's getter for the
// essential saves and hands the daily-quest record (none yet) to the game.
class PlayerGameDataLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit PlayerGameDataLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), m_game(p.Game), m_onDailyQuestDataRecieved(p.OnDailyQuestDataRecieved) {}

  // Fills the SQLite sync manager's new-game hook: the wallet's new-game amounts, then the new
  // player's record, so that a new player's "_playerData" is a real record.
  static void InstallNewGameHook(ILoadingGameRoot* game);

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Player Game Data"; }
  int ScriptNumber() const override { return 25; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LoadPlayerData; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  ILoadingGameRoot* m_game = nullptr;
  std::function<void(const SaveData_DailyQuest* record)> m_onDailyQuestDataRecieved;
};

}  // namespace ashvale
