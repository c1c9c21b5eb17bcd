#include "game/creatures/MonsterTapServices.h"

#include "game/creatures/Monster.h"

namespace ashvale {

void MonsterTapServices::TrySendAttackerToTarget(DrawnObject& object) {
  Monster::TrySendAttackerToTarget(object);
}

void MonsterTapServices::TrySendDragonToInteractWithTarget_FromDoubleTap(DrawnObject& object) {
  Monster::TrySendDragonToInteractWithTarget_FromDoubleTap(object);
}

}  // namespace ashvale
