#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Builds the level table from "_Data_Levels" with the configuration's level-data override, then
// tallies the stars; runs after the save load and before the goals. A missing sheet or a level id
// that is in the sheet twice fails the step, and so does a loaded level save that does not read
// (with QVUnreadableRowError, which stops the game).
class LevelDataScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit LevelDataScriptLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "Level Data"; }
  int ScriptNumber() const override { return 13; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LevelData; }
  float LoadScriptWeight() const override { return 2.0f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
