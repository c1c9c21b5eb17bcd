#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

class IFlyByShopsManager;

// Module 55: the game root's fly-by shops start (their experiment switches, sheets, save record and
// offers). Without experiment data the manager tries again from its frame step. Without a manager
// (the feature not installed) the step only logs that they are not in this build.
class FlyByShopsManagerLoadModule final : public APromiseScriptLoadModule {
 public:
  FlyByShopsManagerLoadModule(const LoadGameDataParameters& p, IFlyByShopsManager* manager)
      : APromiseScriptLoadModule(p.StepLabel), m_manager(manager) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "FlyByShops Manager"; }
  int ScriptNumber() const override { return 44; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::FlyByShopsManager; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  IFlyByShopsManager* m_manager = nullptr;
};

}  // namespace ashvale
