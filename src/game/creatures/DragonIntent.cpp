#include "game/creatures/DragonIntent.h"

#include "board/Board.h"
#include "board/BoardContext.h"

namespace ashvale {

void DragonIntent::Set(DrawnObject* target, MonsterStateID actionType) {
  Target = platform::Handle<DrawnObject>(target);
  TargetDef = target != nullptr ? target->DefinitionPtr() : nullptr;
  ActionType = actionType;
}

bool DragonIntent::ItemsAvailableForIntent(MonsterStateID type) const {
  if (!Board::SceneContext().Game().InAHomeArea()) return false;
  if (type != ActionType || !TargetDef) return false;
  return DrawnObject::DrawnObjectLists().Find(TargetDef) != nullptr;
}

}  // namespace ashvale
