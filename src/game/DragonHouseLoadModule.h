#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Module 53: the dragon house imports its configuration from the experiment data, then the house
// menu's model loads its lists. Without a configuration the feature stays off and the load goes on.
class DragonHouseLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit DragonHouseLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "DragonHouse"; }
  int ScriptNumber() const override { return 42; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::DragonHouse; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
