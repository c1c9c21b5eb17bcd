#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

class IDailyStreakManager;

// The daily streak's start: asks for its experiment record and, once answered, loads its sheets and
// fits the save record. The load does not wait for the record. Without a manager (the feature not
// installed) the step only logs that it is not in this build.
class DailyStreakLoadModule final : public APromiseScriptLoadModule {
 public:
  DailyStreakLoadModule(const LoadGameDataParameters& p, IDailyStreakManager* manager)
      : APromiseScriptLoadModule(p.StepLabel), m_manager(manager) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Daily Streak"; }
  int ScriptNumber() const override { return 40; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::DailyStreak; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  IDailyStreakManager* m_manager = nullptr;
};

}  // namespace ashvale
