#include "game/creatures/Monster.h"

#include "game/creatures/MonsterDefinition.h"

namespace ashvale {

const MonsterDefinition* Monster::MonsterDef() const {
  const MatchObjectDefinition* definition = Definition();
  return definition != nullptr ? definition->AsMonsterDef() : nullptr;
}

}  // namespace ashvale
