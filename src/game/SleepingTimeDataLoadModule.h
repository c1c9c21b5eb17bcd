#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Module 32: reads the sleeping times and mastery tiers (sheet "_Data_SleepingTime"). Nothing in
// the sleep rules reads them, so a missing sheet is an error line and the load goes on.
class SleepingTimeDataLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit SleepingTimeDataLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Sleeping Time Data"; }
  int ScriptNumber() const override { return 22; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::SleepingTimeData; }
  float LoadScriptWeight() const override { return 0.2f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
