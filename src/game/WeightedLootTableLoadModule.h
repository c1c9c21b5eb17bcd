#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "game/GameRoot.h"

namespace ashvale {

// Reads the weighted loot tables (the JSON asset "WeightedLootTables") into the game's manager. No
// asset leaves the manager not ready; a text that cannot be read fails the load.
class WeightedLootTableLoadModule final : public APromiseScriptLoadModule {
 public:
  // The asset's resource key: content/Data/WeightedLootTables.json.
  static constexpr std::string_view k_resourceKey = "Data/WeightedLootTables";

  explicit WeightedLootTableLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), m_root(GameRoot::LinkOf(p.Game)) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "WeightedLootTables"; }
  int ScriptNumber() const override { return 49; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::WeightedLootTables; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  // The root whose current level the weighted rolls report.
  GameRootLink m_root;
};

}  // namespace ashvale
