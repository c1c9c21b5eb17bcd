/*
 * Declares the load step that holds a sheet source from construction until ProtectedRun calls it
 * to read the recipes. The other overrides are constants for the loader.
 */
#pragma once

#include <string>
#include <utility>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "game/SheetDataSource.h"

namespace ashvale {

// Reads the merge recipes (sheet "_Data_Combos" with the combo override of the settings).
class MatchRecipeScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  // The source is taken by value and moved into the member, so the module has its own copy
  // whatever the caller does with the original.
  MatchRecipeScriptLoadModule(const LoadGameDataParameters& p, SheetDataSource data)
      : APromiseScriptLoadModule(p.StepLabel), m_data(std::move(data)) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "Match Recipes"; }
  int ScriptNumber() const override { return 6; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::MatchRecipes; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  // May be unset; ProtectedRun tests it before the call.
  SheetDataSource m_data;
};

}  // namespace ashvale
