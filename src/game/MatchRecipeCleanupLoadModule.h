/*
 * Declares a load step that answers the loader's queries with constants and leaves its one action
 * to ProtectedRun.
 */
#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Drops the recipe lookup table once the definitions have bound their recipes.
class MatchRecipeCleanupLoadModule final : public APromiseScriptLoadModule {
 public:
  // Just the label is taken from p; this class keeps no reference to the parameters.
  explicit MatchRecipeCleanupLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Match Recipe Cleanup"; }
  int ScriptNumber() const override { return 20; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::MatchRecipeCleanup; }
  // Weighs 2.0, against 1.0 for the recipe load and 3.0 for the object definitions.
  float LoadScriptWeight() const override { return 2.0f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
