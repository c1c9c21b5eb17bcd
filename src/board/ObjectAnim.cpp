#include "board/ObjectAnim.h"

#include "board/Board.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"

namespace ashvale {

platform::Vector2 ObjectAnim::pushLeft() {
  return Board::MapGridToWorld(-0.3f, 0.0f);
}

platform::Vector2 ObjectAnim::pushRight() {
  return Board::MapGridToWorld(0.3f, 0.0f);
}

void ObjectAnim::PlayPotentialMatch(DrawnObject& /*object*/, DrawnObject& partner, const MetaCell* /*target*/) {
  partner.RestoreLocalRotation();
}

void ObjectAnim::StopPotentialMatch(DrawnObject& partner) {
  BoardServices::Current().EaseBackToRestingScale(partner);
}

void ObjectAnim::PlayPotentialMatch_OnOwner(DrawnObject& owner) {
  owner.RestoreLocalPositionScaleRotation();
}

void ObjectAnim::StopPotentialMatch_OnOwner(DrawnObject& /*owner*/) {}

void ObjectAnim::PlayDropFromCarry(DrawnObject& object, const platform::Vector3& destination) {
  object.SetRootPosition(destination);
  PlayDropFromCarry_ScaleUpOnly(object);
}

void ObjectAnim::PlayDropFromCarry_ScaleUpOnly(DrawnObject& object) {
  object.RestoreLocalScale();
}

void ObjectAnim::PlaySpawnedSomething(DrawnObject& /*object*/) {}

void ObjectAnim::PlayDieFromTimeout(DrawnObject& object) {
  BoardServices::Current().PlayObjectAnim(object, ObjectAnimID::DieFromTimeout);
}

void ObjectAnim::PlayHitBoundary(DrawnObject& object) {
  BoardServices::Current().PlayObjectAnim(object, ObjectAnimID::HitBoundary);
}

void ObjectAnim::PlayGrabbed(DrawnObject& /*object*/) {}

void ObjectAnim::PlayPushed(DrawnObject& /*object*/, const MetaCell& /*pushZone*/) {}

void ObjectAnim::StopPushed(DrawnObject* /*object*/) {}

void ObjectAnim::PlayNewObjectAppear(DrawnObject& /*object*/, ResetScaleFirst /*resetToRestingScaleFirst*/) {}

void ObjectAnim::PlayNewEnemyAppear(DrawnObject& /*object*/) {}

void ObjectAnim::PlayNewUIIconObjectAppear(platform::GameObject& /*iconObject*/) {}

void ObjectAnim::PlayGreenArrowAppear(platform::GameObject& /*arrow*/) {}

void ObjectAnim::PlayObjectTargettedByEnemy(DrawnObject& /*object*/) {}

void ObjectAnim::Stop_ObjectTargettedByEnemy(DrawnObject& /*object*/) {}

void ObjectAnim::PlayObjectHitByProjectile(DrawnObject& /*object*/) {}

void ObjectAnim::PlayBeingFiredProjectile(DrawnObject& /*creature*/, const DrawnObject& /*target*/) {}

void ObjectAnim::PlayCellAppears(std::int32_t /*cellX*/, std::int32_t /*cellY*/) {}

void ObjectAnim::PlayTapBehaviorJitter(DrawnObject& /*object*/) {}

}  // namespace ashvale
