#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "game/GameRoot.h"

namespace ashvale {

// Fills the wallet's tables (caps, new-game amounts, amounts, icons) from the global variables and
// the chalice test data; runs after the global variables and before the loot tables.
class CurrenciesScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit CurrenciesScriptLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), m_game(GameRoot::Of(p.Game)) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Currencies"; }
  int ScriptNumber() const override { return 4; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::Currencies; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  // The root whose renewable currencies start with the wallet; none without a game root.
  GameRoot* m_game;
};

}  // namespace ashvale
