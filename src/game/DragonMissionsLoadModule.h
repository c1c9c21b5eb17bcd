#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

class IDragonMissionsManager;

// Module 56: the game root's dragon missions manager starts (its save, sheets, beacon record, events,
// free booster and bundle preload). A configuration that does not load stops the game-data load.
// Without a manager (the feature not installed) the step only logs that it is not in this build.
class DragonMissionsLoadModule final : public APromiseScriptLoadModule {
 public:
  DragonMissionsLoadModule(const LoadGameDataParameters& p, IDragonMissionsManager* manager)
      : APromiseScriptLoadModule(p.StepLabel), m_manager(manager) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "DragonMissions"; }
  int ScriptNumber() const override { return 45; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::DragonMissions; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  IDragonMissionsManager* m_manager = nullptr;
};

}  // namespace ashvale
