#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Starts the goal manager (its listeners on the game-action hub and the event queue), then builds
// the goals of "_Data_Goals" and attaches them to the levels of the level table, so it runs after
// the level data. A missing sheet or a second goal for one fog group of a level fails the step.
class GoalsScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit GoalsScriptLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Goals"; }
  int ScriptNumber() const override { return 16; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::Goals; }
  float LoadScriptWeight() const override { return 2.0f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
