#pragma once

#include <string>
#include <utility>

#include "app/APromiseGameLoadModule.h"
#include "app/LoadScriptID.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

// A load module with a share of the loader screen's progress bar: its weight over the summed
// weights of all script modules of the load. A module may report how far it is while it runs
// (NormalisedLoadProgress, then UpdateLoadBar); Finish completes its share.
class APromiseScriptLoadModule : public APromiseGameLoadModule {
 public:
  // Shared by all script modules of the game context in use (else of the process): their count and
  // summed weights in the current load (reset when a loader is created), and the shares of the
  // finished modules (never reset by the game). New totals are all 0.
  struct ScriptTotals {
    int count = 0;
    float weights = 0.0f;
    float progress = 0.0f;
  };
  static ScriptTotals& Totals();

  // Sets the loader status only when there is a loader screen, then runs ProtectedRun.
  platform::Promise Run() override;
  // Completes the module's share of the bar, then ProtectedFinish.
  void Finish() override;

  // Identify the module; nothing depends on them.
  virtual std::string ScriptDescription() const { return {}; }
  virtual int ScriptNumber() const { return 0; }
  virtual ashvale::LoadScriptID LoadScriptID() const { return ashvale::LoadScriptID::NONE; }
  virtual float LoadScriptWeight() const { return 1.0f; }

  // How far the module is, 0 to 1; 1 once it has finished.
  float NormalisedLoadProgress = 0.0f;

  // NormalisedLoadProgress x (LoadScriptWeight / the summed weights); 0 while no weights are summed.
  float CurrentContributionToBarFill() const;
  // Shows the finished modules' shares plus this module's contribution on the loader screen, when there is one.
  void UpdateLoadBar() const;
  void ShowDebugLoadText(const std::string& descriptor, int scriptCount) const;

 protected:
  explicit APromiseScriptLoadModule(platform::Handle<platform::Component> label,
                                    OptionalModule optional = OptionalModule::No)
      : APromiseGameLoadModule(optional), stepLabel(std::move(label)) {}

  platform::Handle<platform::Component> stepLabel;
};

}  // namespace ashvale
