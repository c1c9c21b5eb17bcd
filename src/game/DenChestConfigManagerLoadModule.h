#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Module 60, after the seasonal offers and right before the game systems: the den chest's event
// manager starts (and with it the configuration, which fetches on the next experiment update), so
// the den chest's game systems find it when they subscribe. It resolves at once.
class DenChestConfigManagerLoadModule final : public APromiseScriptLoadModule {
 public:
  DenChestConfigManagerLoadModule(const LoadGameDataParameters& p, std::function<void()> init)
      : APromiseScriptLoadModule(p.StepLabel), m_init(std::move(init)) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "DenChestConfig Manager"; }
  int ScriptNumber() const override { return 46; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::DenChestConfigManager; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  std::function<void()> m_init;
};

}  // namespace ashvale
