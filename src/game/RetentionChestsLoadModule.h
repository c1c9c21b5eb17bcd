#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Module 29: reads the daily chests' cycle once at start-up and resolves at once. Without the daily
// chests in the build the step only logs that they are not in it.
class RetentionChestsLoadModule final : public APromiseScriptLoadModule {
 public:
  RetentionChestsLoadModule(const LoadGameDataParameters& p, std::function<void()> loadDefinitions)
      : APromiseScriptLoadModule(p.StepLabel), m_loadDefinitions(std::move(loadDefinitions)) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Retention Chests"; }
  int ScriptNumber() const override { return 19; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::RetentionChests; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  std::function<void()> m_loadDefinitions;
};

}  // namespace ashvale
