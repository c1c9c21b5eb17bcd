#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

class ILoadingGameRoot;

// Module 21: starts the game root's assignment-service client (Init) and goes on at once; it never
// fails and never waits for a fetch.
class VireqManagerLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit VireqManagerLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), m_game(p.Game) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Vireq Manager"; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::VireqManager; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  ILoadingGameRoot* m_game = nullptr;
};

}  // namespace ashvale
