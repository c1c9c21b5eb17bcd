#include "app/APromiseScriptLoadModule.h"

#include "app/PromiseUtility.h"

namespace ashvale {

platform::Promise APromiseScriptLoadModule::Run() {
  return PromiseUtility::PromiseStarter()
      .Then([this] {
        [[maybe_unused]] const std::string description = ScriptDescription();
        [[maybe_unused]] const int number = ScriptNumber();
        if (IGameLoaderScreen* screen = IGameLoaderScreen::Instance()) screen->SetGameLoaderState(GameLoaderState());
      })
      .Then([this] { return ProtectedRun(); });
}

void APromiseScriptLoadModule::Finish() {
  NormalisedLoadProgress = 1.0f;
  UpdateLoadBar();
  TotalScriptProgress += CurrentContributionToBarFill();
  ProtectedFinish();
}

float APromiseScriptLoadModule::CurrentContributionToBarFill() const {
  if (TotalScriptWeights == 0.0f) return 0.0f;
  return NormalisedLoadProgress * (LoadScriptWeight() / TotalScriptWeights);
}

void APromiseScriptLoadModule::UpdateLoadBar() const {
  if (IGameLoaderScreen* screen = IGameLoaderScreen::Instance()) {
    screen->SetLoadProgressTo(TotalScriptProgress + CurrentContributionToBarFill());
  }
}

void APromiseScriptLoadModule::ShowDebugLoadText(const std::string& /*descriptor*/, int /*scriptCount*/) const {}

}  // namespace ashvale
