#include "game/CurrenciesScriptLoadModule.h"

#include "economy/Currencies.h"
#include "economy/rewards/RenewableCurrencyManager.h"

namespace ashvale {

platform::Promise CurrenciesScriptLoadModule::ProtectedRun() {
  Currencies::Init();
  // The renewable currencies raise their wallet caps and park their records for the player data.
  if (m_game) m_game->Renewables().Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
