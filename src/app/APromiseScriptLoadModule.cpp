/*
 * Runs a script module and moves the loader bar, which shows the finished shares plus the running
 * module's part.
 */
#include "app/APromiseScriptLoadModule.h"

#include "app/PromiseUtility.h"
#include "core/ContextSlot.h"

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

APromiseScriptLoadModule::ScriptTotals& APromiseScriptLoadModule::Totals() {
  return ContextSlot<ScriptTotals>::Current();
}

void APromiseScriptLoadModule::Finish() {
  // The bar is updated before the share is added to the totals, because UpdateLoadBar adds this
  // module's contribution itself and the other order would count it twice. With weight 1 of 4 and
  // 0.5 already finished, the bar shows 0.75, and then the total becomes 0.75.
  NormalisedLoadProgress = 1.0f;
  UpdateLoadBar();
  Totals().progress += CurrentContributionToBarFill();
  ProtectedFinish();
}

float APromiseScriptLoadModule::CurrentContributionToBarFill() const {
  if (Totals().weights == 0.0f) return 0.0f;
  return NormalisedLoadProgress * (LoadScriptWeight() / Totals().weights);
}

void APromiseScriptLoadModule::UpdateLoadBar() const {
  if (IGameLoaderScreen* screen = IGameLoaderScreen::Instance()) {
    screen->SetLoadProgressTo(Totals().progress + CurrentContributionToBarFill());
  }
}

void APromiseScriptLoadModule::ShowDebugLoadText(const std::string& /*descriptor*/, int /*scriptCount*/) const {}

}  // namespace ashvale
