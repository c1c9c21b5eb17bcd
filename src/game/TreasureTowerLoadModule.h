#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

class ITreasureTowerManager;

// Module 62, after the game systems and before the clean-up: the game root's treasure tower starts
// (its experiment record, sheets and save record). It never fails the load, whatever the tower
// logs. Without a manager (the feature not installed) the step only logs that it is not in this build.
class TreasureTowerLoadModule final : public APromiseScriptLoadModule {
 public:
  TreasureTowerLoadModule(const LoadGameDataParameters& p, ITreasureTowerManager* manager)
      : APromiseScriptLoadModule(p.StepLabel), m_manager(manager) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "Treasure Tower"; }
  int ScriptNumber() const override { return 50; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::TreasureTower; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  ITreasureTowerManager* m_manager = nullptr;
};

}  // namespace ashvale
