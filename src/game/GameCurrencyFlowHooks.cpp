#include "game/GameCurrencyFlowHooks.h"

#include <utility>

#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "game/GamePlace.h"
#include "game/InnerMetrics.h"
#include "game/Level.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {

void GameCurrencyFlowHooks::Install(const GameRootLink& link) {
  WalletServices wallet = Currencies::Services();
  wallet.inWorld = [] { return GamePlace::InWorld(); };
  wallet.inADragonHouseArea = [link] { return GamePlace(link.Get()).InADragonHouseArea(); };
  wallet.unlockedAnyCamps = [] { return Level::UnlockedAnyCamps; };
  wallet.requestLoadHome = [link] {
    if (GameRoot* game = link.Get()) game->Request_LoadHome();
  };
  wallet.saveEssentials = [] { QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(true)); };
  wallet.addGemsSpent = [](std::int64_t gems) { InnerMetrics::AddGemsSpent(gems); };
  Currencies::InstallServices(std::move(wallet));
}

}  // namespace ashvale
