#include "game/creatures/MonsterTapServices.h"

#include "board/DrawnObject.h"
#include "game/creatures/Component_MonsterHome.h"
#include "game/creatures/Monster.h"

namespace ashvale {

void MonsterTapServices::TrySendAttackerToTarget(DrawnObject& object) {
  Monster::TrySendAttackerToTarget(object);
}

void MonsterTapServices::TrySendDragonToInteractWithTarget_FromDoubleTap(DrawnObject& object) {
  Monster::TrySendDragonToInteractWithTarget_FromDoubleTap(object);
}

void MonsterTapServices::SendAllDragonsToWorkOn(DrawnObject& object) {
  Monster::SendAllAvailableToWorkOn(object);
}

std::optional<double> MonsterTapServices::MonsterHomeSleepSeconds(const DrawnObject& object) const {
  const auto* home = object.gameObject().GetComponent<Component_MonsterHome>();
  if (home == nullptr) return std::nullopt;
  return home->SleepSeconds();
}

}  // namespace ashvale
