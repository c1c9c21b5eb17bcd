/*
 * Runs three data loads as load steps, each done within its call: a step returns an already
 * resolved promise or throws.
 */
#include "game/EnemyScriptLoadModules.h"

#include <stdexcept>

#include "board/data/MatchDataContext.h"
#include "game/creatures/EnemyDefinition.h"
#include "game/creatures/EnemyScenarioDefinition.h"
#include "game/creatures/ProjectileDefinition.h"

namespace ashvale {
namespace {

// Throws the loader's own message on failure, so the promise returned here is never a rejected
// one.
platform::Promise Checked(const MatchDataLoadResult& result) {
  if (!result.Ok()) throw std::runtime_error(result.message);
  return platform::Promise::Resolved();
}

}  // namespace

platform::Promise ProjectilesScriptLoadModule::ProtectedRun() {
  return Checked(ProjectileDefinition::LoadProjectileDefinitions());
}

// With no data source set, the loader is handed null instead of calling an empty function.
platform::Promise EnemyDefinitionScriptLoadModule::ProtectedRun() {
  return Checked(EnemyDefinition::LoadAllEnemyDefinitions(m_data ? m_data() : nullptr));
}

platform::Promise EnemyScenarioDefinitionScriptLoadModule::ProtectedRun() {
  return Checked(EnemyScenarioDefinition::LoadEnemyScenarioDefs());
}

}  // namespace ashvale
