#pragma once

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

class GameRoot;

// Module 54: starts the watch-to-earn manager of the game root (its sheets, its experiment listener
// and the player file's records, which the player data step has handed over before).
class W2EManagerLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit W2EManagerLoadModule(const LoadGameDataParameters& p);

  ashvale::GameLoaderState GameLoaderState() const override { return GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  float LoadScriptWeight() const override { return 1.0f; }
  std::string ScriptDescription() const override { return "W2E Manager"; }
  int ScriptNumber() const override { return 43; }
  ashvale::LoadScriptID LoadScriptID() const override { return LoadScriptID::W2EManager; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  GameRoot* m_game;
};

}  // namespace ashvale
