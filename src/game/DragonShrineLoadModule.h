#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

class IDragonShrineManager;

// The dragon shrine's start: reads its configuration from the key-value store. Never fails the load;
// the player data's load decides later whether the shrine is on. Without a manager (the feature not
// installed) the step only logs that it is not in this build.
class DragonShrineLoadModule final : public APromiseScriptLoadModule {
 public:
  DragonShrineLoadModule(const LoadGameDataParameters& p, IDragonShrineManager* manager)
      : APromiseScriptLoadModule(p.StepLabel), m_manager(manager) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "Dragon Shrine"; }
  int ScriptNumber() const override { return 24; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::DragonShrine; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  IDragonShrineManager* m_manager = nullptr;
};

}  // namespace ashvale
