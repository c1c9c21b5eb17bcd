#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

class ISeasonalOffersManager;

// Module 59: the game root's seasonal offers start (they read the experiment and refresh the offers
// running now). Without a manager (the feature not installed) the step only logs that they are not
// in this build.
class SeasonalOffersLoadModule final : public APromiseScriptLoadModule {
 public:
  SeasonalOffersLoadModule(const LoadGameDataParameters& p, ISeasonalOffersManager* manager)
      : APromiseScriptLoadModule(p.StepLabel), m_manager(manager) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "SeasonalOffers"; }
  int ScriptNumber() const override { return 46; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::SeasonalOffers; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  ISeasonalOffersManager* m_manager = nullptr;
};

}  // namespace ashvale
