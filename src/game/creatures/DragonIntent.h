#pragma once

#include <memory>

#include "board/DrawnObject.h"
#include "game/creatures/MonsterStateID.h"
#include "platform/engine/Object.h"

namespace ashvale {

class MatchObjectDefinition;

// A dragon's memory of the last action the player ordered it to do: the object, its definition (kept
// when the object itself is gone) and the kind of action.
class DragonIntent {
 public:
  platform::Handle<DrawnObject> Target;
  std::shared_ptr<const MatchObjectDefinition> TargetDef;
  MonsterStateID ActionType = MonsterStateID::Idle;

  // Stores the target, its definition and the action.
  void Set(DrawnObject* target, MonsterStateID actionType);
  // In a home area, for the stored action with a stored definition: the board's objects-by-definition
  // table has an entry for that definition (the entry may be empty; callers cope with finding none).
  bool ItemsAvailableForIntent(const BoardContext& context, MonsterStateID type) const;
};

}  // namespace ashvale
