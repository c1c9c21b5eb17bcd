#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "game/PlayedBoard.h"

namespace ashvale {

class GameRoot;

// Module 34: the egg bank's configuration (settings, the cached copy, the experiment "royal_egg_bank")
// with its sheets, handed to the drop manager; later experiment updates reach the bank through the
// root's VireqUpdated.
class EggBankItemDropDataLoadModule final : public APromiseScriptLoadModule {
 public:
  EggBankItemDropDataLoadModule(const LoadGameDataParameters& p, GameRoot* game)
      : APromiseScriptLoadModule(p.StepLabel), m_game(game) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Egg Bank Item Drop Data"; }
  int ScriptNumber() const override { return 24; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::EggBankItemDropData; }
  float LoadScriptWeight() const override { return 0.2f; }

  // The configuration chain, with the root's experiments and its update listener (none without a root).
  static void FetchRemoteConfig(GameRoot* game);
  // The decision eggs' camp duplicates: the objects of a category standing on the current board.
  static void InstallCampDuplicates(PlayedBoard board);

 protected:
  platform::Promise ProtectedRun() override;

 private:
  GameRoot* m_game = nullptr;
};

}  // namespace ashvale
