#pragma once

#include <functional>
#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/ILoadingGameRoot.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Applies the player's saved data, or starts a new game: the new-game currencies, the last-saved
// time set to the synchronised now and the days since the last session recomputed. Hands the
// daily-quest record (none for a new game) to the game.
class PlayerGameDataLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit PlayerGameDataLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), m_game(p.Game), m_onDailyQuestDataRecieved(p.OnDailyQuestDataRecieved) {}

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
