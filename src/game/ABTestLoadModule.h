#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Module 2: holds the load while the A/B test service's boot flow runs, so that the variant's
// settings are in force before any sheet or feature reads them. No time-out: the flow always
// finishes (its calls have the HTTP time-out); a flow that never started lets the load go on at once.
class ABTestLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit ABTestLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), m_debugHook(p.DEBUG_TryLoadExternalABTestData) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::CheckingForUpdates; }
  std::string ScriptDescription() const override { return {}; }
  int ScriptNumber() const override { return 0; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::ABTest; }
  float LoadScriptWeight() const override { return 1.0f; }
  void SendAnalytics() override;

 protected:
  platform::Promise ProtectedRun() override;

 private:
  // Kept for debug builds; never called.
  DEBUG_TryLoadExternalABTestDataDelegate m_debugHook;
};

}  // namespace ashvale
