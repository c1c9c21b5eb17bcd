#pragma once

#include <string>
#include <string_view>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Module 37: the player's settings. Forces camp autonomy on when the app has no dragon pause, and
// on the first run after the performance reset stores that the reset is done. The settings record,
// the battery dialog's performance mode and the frame rate are not in this build (each is written
// at Info when skipped).
class SettingsDataLoadModule final : public APromiseScriptLoadModule {
 public:
  static constexpr std::string_view k_performanceResetDoneKey = "PerformanceResetDone";

  explicit SettingsDataLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Settings"; }
  int ScriptNumber() const override { return 26; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LoadSettings; }
  float LoadScriptWeight() const override { return 0.2f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
