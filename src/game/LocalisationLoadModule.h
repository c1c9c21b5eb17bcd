#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// The language set-up of the load: from here on terms can be looked up. Completes at once.
class LocalisationLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit LocalisationLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::CheckingForUpdates; }
  // Neither is set for this module: no text and 0.
  std::string ScriptDescription() const override { return ScriptDescriptionField; }
  int ScriptNumber() const override { return ScriptNumberField; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::Localization; }
  float LoadScriptWeight() const override { return 2.0f; }

  std::string ScriptDescriptionField;
  int ScriptNumberField = 0;

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
