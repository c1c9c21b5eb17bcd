#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "game/GameRoot.h"

namespace ashvale {

// Reads the loot tables ("_Data_Loot_Tables" with the sheet override of the settings), the loot lists
// ("_Data_Loot_Lists"), applies the settings' test override of the tables and reads the tables that
// roll by weight ("_Data_Loot_Logic_Override_List"). Runs before the recipes and object definitions,
// whose loot references resolve against these tables.
class LootTablesScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit LootTablesScriptLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), m_root(GameRoot::LinkOf(p.Game)) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Loot Tables"; }
  int ScriptNumber() const override { return 5; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LootTables; }
  float LoadScriptWeight() const override { return 2.0f; }

  // What rolls ask of the game: the object definitions' drop-test category and the root's current
  // level's id and loot prefix (none once the root is gone).
  static void InstallLootTableServices(const GameRootLink& root);

 protected:
  platform::Promise ProtectedRun() override;

 private:
  GameRootLink m_root;
};

}  // namespace ashvale
