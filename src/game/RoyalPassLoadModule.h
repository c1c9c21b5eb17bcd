#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

class GameRoot;

// The royal pass's start: loads the season's progress and its decision-egg content and starts the
// season config's fetch. Without the feature installed the step only logs that it is not in this
// build.
class RoyalPassLoadModule final : public APromiseScriptLoadModule {
 public:
  RoyalPassLoadModule(const LoadGameDataParameters& p, GameRoot* game) : APromiseScriptLoadModule(p.StepLabel), m_game(game) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Royal Pass"; }
  int ScriptNumber() const override { return 39; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::RoyalPass; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  GameRoot* m_game = nullptr;
};

}  // namespace ashvale
