#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

class ICloudIsleManager;

// Module 58: the game root's cloud isle manager starts (its beacon record, save file, sheets and
// events). Without a manager (the feature not installed) the step only logs that it is not in this
// build.
class CloudIsleLoadModule final : public APromiseScriptLoadModule {
 public:
  CloudIsleLoadModule(const LoadGameDataParameters& p, ICloudIsleManager* manager)
      : APromiseScriptLoadModule(p.StepLabel), m_manager(manager) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "Cloud Isle"; }
  int ScriptNumber() const override { return 48; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::CloudIsle; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  ICloudIsleManager* m_manager = nullptr;
};

}  // namespace ashvale
