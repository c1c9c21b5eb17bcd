/*
 * Describes the start-up step that brings up QuorHandler: the overrides give the loader its state,
 * label, number and weight, and ProtectedRun does the work.
 */
#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Builds the game-system host, after registering the game's system classes.
class QuorHandlerLoadModule final : public APromiseScriptLoadModule {
 public:
  // Only the step label is taken from the parameters; nothing else of them is kept.
  explicit QuorHandlerLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  // Asks for a frame's wait after the step, although its promise is already resolved.
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "QuorHandler"; }
  int ScriptNumber() const override { return 47; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::QuorHandler; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
