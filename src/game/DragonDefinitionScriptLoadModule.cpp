#include "game/DragonDefinitionScriptLoadModule.h"

#include <stdexcept>

#include "board/BoardContext.h"
#include "game/GameBoardHooks.h"
#include "game/creatures/MonsterDefinition.h"

namespace ashvale {

platform::Promise DragonDefinitionScriptLoadModule::ProtectedRun() {
  const MatchDataLoadResult result = MonsterDefinition::LoadAllMonsterDefinitions(GameBoardHooks::Context()->data);
  if (!result.Ok()) throw std::runtime_error(result.message);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
