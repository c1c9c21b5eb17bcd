#include "game/GameCurrencyFlowHooks.h"

#include <utility>

#include "core/QVTaskExtensions.h"
#include "economy/WalletServices.h"
#include "game/Game.h"
#include "game/InnerMetrics.h"
#include "game/Level.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {

void GameCurrencyFlowHooks::Install() {
  WalletServices wallet = WalletServices::Current();
  wallet.inWorld = [] { return Game::InWorld(); };
  wallet.inADragonHouseArea = [] { return Game::InADragonHouseArea(); };
  wallet.unlockedAnyCamps = [] { return Level::UnlockedAnyCamps; };
  wallet.requestLoadHome = [] {
    if (Game* game = Game::Instance()) game->Request_LoadHome();
  };
  wallet.saveEssentials = [] { QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(true)); };
  wallet.addGemsSpent = [](std::int64_t gems) { InnerMetrics::AddGemsSpent(gems); };
  WalletServices::Install(std::move(wallet));
}

}  // namespace ashvale
