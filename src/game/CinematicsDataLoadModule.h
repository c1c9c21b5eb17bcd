#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Loads the ready-made cinematics of "_Data_Cinematics"; a missing sheet or an id named twice fails
// the step.
class CinematicsDataLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit CinematicsDataLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "CinematicsData"; }
  int ScriptNumber() const override { return 23; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::CinematicsData; }
  float LoadScriptWeight() const override { return 0.2f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
