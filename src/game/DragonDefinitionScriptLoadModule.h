/*
 * Declares the load step that takes a sheet source at construction and calls it only when
 * ProtectedRun runs.
 */
#pragma once

#include <string>
#include <utility>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "game/SheetDataSource.h"

namespace ashvale {

// Reads the dragon definitions (sheet "_Data_Monster_Definitions") after the object definitions; a
// missing sheet stops the load.
class DragonDefinitionScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  DragonDefinitionScriptLoadModule(const LoadGameDataParameters& p, SheetDataSource data)
      : APromiseScriptLoadModule(p.StepLabel), m_data(std::move(data)) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  // The step asks for no extra frame once it is done.
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Dragon Definitions"; }
  int ScriptNumber() const override { return 9; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::MonsterDefinitions; }
  float LoadScriptWeight() const override { return 2.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  // Called at run time, so the sheet need not be there yet when the step is built. It may be
  // empty, and ProtectedRun then passes null.
  SheetDataSource m_data;
};

}  // namespace ashvale
