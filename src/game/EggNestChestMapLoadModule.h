#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Loads the egg-nest map from "_Data_EggNestChestMap"; a missing sheet or an egg named twice fails
// the step.
class EggNestChestMapLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit EggNestChestMapLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Egg Nest Chest Map"; }
  int ScriptNumber() const override { return 18; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::EggNestChestMap; }
  float LoadScriptWeight() const override { return 0.5f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
