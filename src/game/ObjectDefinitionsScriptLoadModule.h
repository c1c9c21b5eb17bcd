#pragma once

#include <string>
#include <utility>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "game/SheetDataSource.h"

namespace ashvale {

// Reads the object definitions (with the definition override of the settings), then the chain
// sets; sends the load event data_definitions (version 3).
class ObjectDefinitionsScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  ObjectDefinitionsScriptLoadModule(const LoadGameDataParameters& p, SheetDataSource data)
      : APromiseScriptLoadModule(p.StepLabel), m_data(std::move(data)) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "Object Definitions"; }
  int ScriptNumber() const override { return 7; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::MatchObjectDefinitions; }
  float LoadScriptWeight() const override { return 3.0f; }
  void SendAnalytics() override;

 protected:
  platform::Promise ProtectedRun() override;

 private:
  SheetDataSource m_data;
};

}  // namespace ashvale
