/*
 * Remembers a dragon's last ordered action and tells whether the current board has a table entry
 * for that target's definition.
 */
#include "game/creatures/DragonIntent.h"

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"

namespace ashvale {

void DragonIntent::Set(DrawnObject* target, MonsterStateID actionType) {
  Target = platform::Handle<DrawnObject>(target);
  // A null target clears the definition too, after which ItemsAvailableForIntent answers false.
  TargetDef = target != nullptr ? target->DefinitionPtr() : nullptr;
  ActionType = actionType;
}

bool DragonIntent::ItemsAvailableForIntent(const BoardContext& context, MonsterStateID type) const {
  if (!context.Game().InAHomeArea()) return false;
  if (type != ActionType || !TargetDef) return false;
  return context.Registries().drawnObjectLists.Find(TargetDef) != nullptr;
}

}  // namespace ashvale
