/*
 * Loads the object definitions, then the chain sets, then hands the egg bank a check against the
 * definition table. A failure in either load throws, which skips the steps after it. The check
 * captures nothing and looks the name up in the shared table at each call.
 */
#include "game/ObjectDefinitionsScriptLoadModule.h"

#include <stdexcept>

#include "board/data/ChainSetDefinition.h"
#include "board/data/MatchDataContext.h"
#include "board/data/MatchObjectDefinition.h"
#include "services/QVAnalyticsHelper.h"
#include "game/eggbank/QVEggBankManager.h"

namespace ashvale {

platform::Promise ObjectDefinitionsScriptLoadModule::ProtectedRun() {
  const MatchDataLoadResult definitions = MatchObjectDefinition::LoadAllMatchObjectDefinitions(m_data ? m_data() : nullptr);
  if (!definitions.Ok()) throw std::runtime_error(definitions.message);
  // Takes no source of its own and is reached only once the definitions have loaded.
  const MatchDataLoadResult chainSets = ChainSetDefinition::LoadAllChainSetDefinitions();
  if (!chainSets.Ok()) throw std::runtime_error(chainSets.message);
  // From here on the egg bank keeps only eggs that are object templates.
  QVEggBankManager::SetTemplateCheck([](const std::string& name) { return MatchObjectDefinition::Definitions.ContainsKey(name); });
  return platform::Promise::Resolved();
}

void ObjectDefinitionsScriptLoadModule::SendAnalytics() {
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::data_definitions);
}

}  // namespace ashvale
