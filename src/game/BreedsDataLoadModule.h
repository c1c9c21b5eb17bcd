#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

class ILoadingGameRoot;

// Module 47: the dragon breeds of the sheet "_Data_Breeds" into the breed store (GameData), then the
// owned dragons' attribute lists rebuilt over them. A row the loader refuses stops the load.
class BreedsDataLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit BreedsDataLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel), m_game(p.Game) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Breeds"; }
  int ScriptNumber() const override { return 36; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LoadBreeds; }
  float LoadScriptWeight() const override { return 0.2f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  ILoadingGameRoot* m_game = nullptr;
};

}  // namespace ashvale
