// The board's own answers to the services the game leaves unanswered: loot rolls, looped effects,
// in-world bars, object animations and tweens, bonus points, placements from a point and the recorded actions.

#include <optional>
#include <string>
#include <string_view>

#include "board/BoardActionSink.h"
#include "board/BoardServices.h"
#include "board/BoardSite.h"
#include "board/Component_ProgressMeter.h"
#include "board/DrawnObject.h"
#include "board/LootTableDrop.h"
#include "board/ObjectAnim.h"
#include "board/ObjectTween.h"
#include "board/ParticleManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

// An empty optional from the roll is passed on as it is, so callers must handle a roll that drops
// nothing.
std::optional<std::string> BoardServices::DropPrefabFromLootTable(std::string_view lootTableName) {
  return LootTableDrop::RollLootTable(lootTableName);
}

void BoardServices::AddLoopedParticlesAt(std::string_view effect, const platform::Vector3& position,
                                         std::string_view key) {
  ParticleManager::AddLoopedParticlesAt(effect, position, key);
}

// The effect is found again by its name and key, so pass the same pair that was given to
// AddLoopedParticlesAt.
void BoardServices::RemoveLoopedParticles(std::string_view effect, std::string_view key) {
  ParticleManager::RemoveLoopedParticlesFrom(effect, key, false);
}

void BoardServices::AddLoopedParticlesTo(std::string_view effect, platform::GameObject& target, std::string_view key) {
  ParticleManager::AddLoopedParticlesTo(effect, target, key);
}

// This needs the scene object the effect was added to as well as the effect and key; the point
// version needs just the last two.
void BoardServices::RemoveLoopedParticlesFrom(std::string_view effect, platform::GameObject& target,
                                              std::string_view key) {
  ParticleManager::RemoveLoopedParticlesFrom(effect, target, key, false);
}

// The returned pointer owns the meter, so the caller has to keep it for as long as it wants to
// drive the bar.
std::unique_ptr<IProgressMeter> BoardServices::AttachProgressMeter(platform::GameObject& follow,
                                                                   std::string_view barTemplateName,
                                                                   float verticalDisplacement,
                                                                   LabelSearch labelSearch) {
  return Component_ProgressMeter::Attach(follow, barTemplateName, verticalDisplacement, labelSearch);
}

void BoardServices::DropBonusPoints(DrawnObject& object) {
  object.DropBonusPoints();
}

void BoardServices::PlayObjectAnim(DrawnObject& object, ObjectAnimID anim) {
  // There is no default case, so a new ObjectAnimID plays nothing until it gets its own case here.
  switch (anim) {
    case ObjectAnimID::HitBoundary:
      ObjectAnim::PlayHitBoundary(object);
      break;
    case ObjectAnimID::DieFromTimeout:
      ObjectAnim::PlayDieFromTimeout(object);
      break;
  }
}

void BoardServices::StopTweensOn(DrawnObject& object) {
  // Tweens are stopped per scene object, so one board object needs up to three stops: its own
  // scene object, the target of its local position animation when it has one, and its root.
  // Leaving one out would let a tween on that object run on.
  ObjectTween::Stop(object.gameObject());
  if (platform::GameObject* target = object.LocalPositionAnimTarget()) ObjectTween::Stop(*target);
  ObjectTween::Stop(object.Root());
}

void BoardServices::EaseBackToRestingScale(DrawnObject& object) {
  // The scale is written in one step and no tween is started, so the object has its resting size
  // as soon as this returns.
  object.transform().SetLocalScale(object.RestingScale());
}

void BoardServices::CreateAtPointAndSwoopToFreeCell(const BoardSite& site, std::string_view prefabName,
                                                    const platform::Vector2& point, const ItemSource& source) {
  DrawnObject::CreateAtPointAndSwoopToFreeCell(site, prefabName, point, source);
}

void BoardServices::RegisterGameAction(BoardActionID action, DrawnObject& object, int count) {
  // The sink takes a pointer; the object arrives here as a reference, so this path does not send
  // null.
  BoardActionSink::Send(action, &object, count);
}

}  // namespace ashvale
