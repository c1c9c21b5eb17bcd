#include "game/CurrenciesScriptLoadModule.h"

#include "economy/Currencies.h"
#include "game/PendingLoadModules.h"

namespace ashvale {

platform::Promise CurrenciesScriptLoadModule::ProtectedRun() {
  Currencies::Init();
  LogNotInThisBuild(ModuleName(), "the renewable currencies (economy)");
  return platform::Promise::Resolved();
}

}  // namespace ashvale
