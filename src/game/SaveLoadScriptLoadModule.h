#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/ILoadingGameRoot.h"
#include "app/LoadGameDataParameters.h"
#include "platform/async/Task.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

// The save step of the game-data load: brings the saved game into the sync manager's snapshot by
// loading the save database, or, on the first start after the older per-file save format, by
// migrating the older binary save files into the database first. Every outcome sends its save
// events; a save that cannot be loaded shows the fatal-failure screen and stops the game.
class SaveLoadScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit SaveLoadScriptLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), _game(p.Game), _fatalFailureObject(p.FatalFailurePopup) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::NONE; }
  std::string ScriptDescription() const override { return "SaveMigration"; }
  int ScriptNumber() const override { return 12; }

  // Sends the save event "fatal_error", switches the game root's per-frame behaviour off and shows
  // the fatal-failure screen.
  void ShowFatalFailurePopup();

 protected:
  platform::Promise ProtectedRun() override;
  void SendAnalytics() override;
  // Tells the experiment service that the save is loaded.
  void ProtectedFinish() override;

 private:
  platform::Task<void> RunSaveStep();
  // The sync manager's LoadGameState as a task of its answer.
  static platform::Task<bool> LoadGameState();

  ILoadingGameRoot* _game = nullptr;
  platform::Handle<platform::GameObject> _fatalFailureObject;
};

}  // namespace ashvale
