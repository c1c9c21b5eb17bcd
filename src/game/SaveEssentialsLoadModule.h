#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Saves the essential files once, with cloud upload, after the player data, settings, owned dragons
// and the other essentials have been loaded. The step goes on whatever the save answered; only a
// fault of the save stops it.
class SaveEssentialsLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit SaveEssentialsLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::SaveEssentials; }
  std::string ScriptDescription() const override { return "Save Essentials"; }
  int ScriptNumber() const override { return 37; }
  float LoadScriptWeight() const override { return 2.0f; }
  bool WaitOneFrameOnCompletion() const override { return true; }

 protected:
  platform::Promise ProtectedRun() override;
  void SendAnalytics() override;
};

}  // namespace ashvale
