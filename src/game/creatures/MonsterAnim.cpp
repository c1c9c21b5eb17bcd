/*
 * Starts and stops named tweens on a dragon's game object or its animation anchor. Harvest and
 * build loop until their Stop method finds the tween by the same name on the same object, while
 * going inside plays once over a fixed time. The looping tweens call back into the dragon through
 * a handle, and PlayBuild also switches off the dragon's flip component until StopBuild.
 */
#include "game/creatures/MonsterAnim.h"

#include "board/Component_RotatesWithMovement.h"
#include "board/DrawnObject.h"
#include "board/ObjectTween.h"
#include "core/Globals.h"
#include "game/creatures/Monster.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

constexpr float kHarvestTurnDegrees = 45.0f;
constexpr float kEaseBackSeconds = 0.2f;
constexpr float kHomePunchGrowth = 0.1f;

platform::GameObject& Anchor(Monster& monster) {
  // PlayBuild and StopBuild both come through here: the bob can only be found again on the object
  // it was started on.
  platform::GameObject* anchor = monster.LocalPositionAnimTarget();
  return anchor != nullptr ? *anchor : monster.gameObject();
}

}  // namespace

void MonsterAnim::PlayHarvest(Monster& monster) {
  platform::GameObject& target = monster.gameObject();
  // The rocking starts from zero, the same angle StopHarvest restores.
  target.transform().SetLocalRotationZ(0.0f);
  const platform::Handle<Monster> handle(&monster);
  ObjectTween::RotateBy(target, k_HarvestMonsterAnimName, k_legSeconds, kHarvestTurnDegrees,
                        ObjectTween::LoopType::PingPong, [handle] {
                          if (Monster* dragon = handle.Get()) dragon->TweenRotateByOnCompleteCallback(k_HarvestMonsterAnimName);
                        });
}

void MonsterAnim::StopHarvest(Monster& monster) {
  platform::GameObject& target = monster.gameObject();
  if (!ObjectTween::IsPlaying(target, k_HarvestMonsterAnimName)) return;
  ObjectTween::Stop(target, k_HarvestMonsterAnimName);
  target.transform().SetLocalRotationZ(0.0f);
}

void MonsterAnim::PlayBuild(Monster& monster) {
  float x = Globals::Random(-0.75f, 0.75f);
  const float y = Globals::Random(0.5f, 0.7f);
  if (Component_RotatesWithMovement* flip = monster.FlipController.Get()) {
    // StopBuild turns this back on even when it finds no bob, so a build that is played must also
    // be stopped.
    flip->Enabled = false;
    x = Globals::Random(-0.5f, 0.5f);
    if (flip->Facing() == FacingDirectionID::Right) x = -x;
  }
  monster.ResetBuildEffectThrottle();
  const platform::Handle<Monster> handle(&monster);
  ObjectTween::MoveBy(Anchor(monster), k_BuildMonsterAnimName, k_legSeconds, x, y, ObjectTween::LoopType::PingPong,
                      [handle] {
                        if (Monster* dragon = handle.Get()) dragon->TweenBuildOnUpdateCallback(k_BuildMonsterAnimName);
                      });
}

void MonsterAnim::StopBuild(Monster& monster) {
  platform::GameObject& anchor = Anchor(monster);
  if (const ObjectTween::Tween* bob = ObjectTween::Find(anchor, k_BuildMonsterAnimName)) {
    // Back to where the bob started.
    const platform::Vector3 rest = bob->from;
    // The rest position is copied out first because bob points at the tween being stopped.
    ObjectTween::Stop(anchor, k_BuildMonsterAnimName);
    ObjectTween::MoveToLocal(anchor, "Build_MonsterAnim_Rest", kEaseBackSeconds, rest);
  }
  if (Component_RotatesWithMovement* flip = monster.FlipController.Get()) flip->Enabled = true;
}

void MonsterAnim::PlayGoInside(Monster& monster, DrawnObject* home) {
  if (home == nullptr) return;
  const platform::Vector3& resting = monster.RestingScale();
  // The last value is half the mean of the resting x and y: a resting scale of (1, 1) gives 0.5.
  ObjectTween::ScaleTo(monster.gameObject(), k_GoInsideScaleName, k_PlayGoInside_AnimTime, 0.0f,
                       0.5f * (resting.x + resting.y) * 0.5f);
  // A punch cut short could leave the home enlarged; starting from its resting scale keeps
  // repeated entries from adding up.
  home->gameObject().transform().SetLocalScale(home->RestingScale());
  ObjectTween::PunchScale(home->gameObject(), k_GoInsideHomePunchName, k_PlayGoInside_AnimTime, kHomePunchGrowth,
                          kHomePunchGrowth);
}

}  // namespace ashvale
