#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Prepares the world map's loot counter: the number of objects waiting in the camp's bring-home
// record becomes the level-loot button's count. Without that record the count is left as it is;
// the step never fails by itself.
class WorldMapDataLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit WorldMapDataLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LoadWorldMap; }
  std::string ScriptDescription() const override { return "World Map"; }
  int ScriptNumber() const override { return 34; }
  float LoadScriptWeight() const override { return 0.2f; }
  bool WaitOneFrameOnCompletion() const override { return false; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
