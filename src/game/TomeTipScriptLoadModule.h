#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Module 11: the tutorial tips of "_Data_Dialogs". A faulty row is reported and skipped; the step
// never fails the load, so a bad tip costs that tip and not the game.
class TomeTipScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit TomeTipScriptLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Tome Tips"; }
  int ScriptNumber() const override { return 2; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::TomeTips; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
