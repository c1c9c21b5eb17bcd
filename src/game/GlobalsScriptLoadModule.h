#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "core/GlobalVariableTargets.h"

namespace ashvale {

// Reads the global-variables sheet into Globals and the statics of the classes that hold global
// variables; sends the load event data_globals (version 3).
class GlobalsScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit GlobalsScriptLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  // Where the global variables of the game's classes go: Monster, Level, LevelData, Cell, Board
  // and Currencies.
  static GlobalVariableTargets GameTargets();

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "Globals"; }
  int ScriptNumber() const override { return 1; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::Globals; }
  float LoadScriptWeight() const override { return 1.0f; }
  void SendAnalytics() override;

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
