#include "game/GameCurrencyFlowHooks.h"

#include <utility>

#include "board/data/MatchObjectDefinition.h"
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
  wallet.objectDefinition = [](std::string_view name) -> std::shared_ptr<const MatchObjectDefinition> {
    const auto* found = MatchObjectDefinition::Definitions.Find(std::string(name));
    return found ? *found : nullptr;
  };
  Currencies::InstallServices(std::move(wallet));
}

}  // namespace ashvale
