#include "game/CurrenciesScriptLoadModule.h"

#include "economy/Currencies.h"
#include "economy/rewards/RenewableCurrencyManager.h"
#include "game/Game.h"

namespace ashvale {

platform::Promise CurrenciesScriptLoadModule::ProtectedRun() {
  Currencies::Init();
  // The renewable currencies raise their wallet caps and park their records for the player data.
  if (Game* game = Game::Instance()) game->Renewables().Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
