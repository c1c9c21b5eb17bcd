/*
 * Moves and scales board objects by starting tweens under fixed names, so that a later call can
 * find or stop them by the same name. Leans, pushes and shakes go to an object's animation target,
 * scale punches to its own game object, and the carry drop moves its root. PlayPotentialMatch
 * starts a lean and a scale, in the board's batch when there is one, and keeps references to the
 * batched pair in the partner. KeepOrPlayPotentialMatch checks a running pair before it restarts
 * anything, and StopPotentialMatch ends both and eases the partner home.
 */
#include "board/ObjectAnim.h"

#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Component_BaseAnimTween.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "board/ObjectTween.h"
#include "core/Globals.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

constexpr float kPunchSeconds = 1.5f;
constexpr float kEaseHomeSeconds = 0.2f;
constexpr float kPotentialMatchSeconds = 0.5f;
// A distance in the units of Position2D. The direction is scaled to this length, so near and
// distant partners lean equally far.
constexpr float kPotentialMatchLean = 0.4f;
constexpr float kPotentialMatchScale = 1.15f;

// The names of the tweens of the match preview, which runs on every partner of every search.
const TweenName kPotentialMatch{"PotentialMatch_ObjectAnim"};
// These differ from the preview's name, so stopping the preview by name does not end the moves
// home that follow it.
const TweenName kEasePositionHome{"EasePositionHome"};
const TweenName kEaseScaleHome{"EaseScaleHome"};

// The result can be null, so each caller tests it and leaves out the movement when there is no
// target.
platform::GameObject* AnimTarget(DrawnObject& object) {
  return object.LocalPositionAnimTarget();
}

// A punch of the object's own scale; with reset, from its resting scale.
void PunchObjectScale(DrawnObject& object, const char* name, float xGrowth, float yGrowth,
                      ObjectAnim::ResetScaleFirst reset) {
  if (reset == ObjectAnim::ResetScaleFirst::Yes) object.RestoreLocalScale();
  ObjectTween::PunchScale(object.gameObject(), name, kPunchSeconds, xGrowth, yGrowth);
}

// The way home takes kEaseHomeSeconds and ends at OriginalPosition; the object is not there yet
// when this returns.
void EasePositionHome(DrawnObject& object) {
  if (platform::GameObject* target = AnimTarget(object))
    ObjectTween::MoveToLocal(*target, kEasePositionHome, kEaseHomeSeconds, object.OriginalPosition());
}

void EaseScaleHome(DrawnObject& object) {
  const platform::Vector3 resting = object.RestingScale();
  ObjectTween::ScaleTo(object.gameObject(), kEaseScaleHome, kEaseHomeSeconds, resting.x, resting.y);
}

bool Scaling(DrawnObject& object) {
  return ObjectTween::ObjectHasScaleAnimPlaying(object.gameObject());
}

float Length(const platform::Vector2& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// A lean of the match preview along a direction: a short step that way (none for no direction).
platform::Vector2 LeanAlong(const platform::Vector2& direction) {
  const float length = Length(direction);
  // A direction of (3, 4) has length 5, so the factor is 0.4 / 5 = 0.08 and the lean is (0.24,
  // 0.32), which is 0.4 long. A partner that already stands on the merge point has length 0 and
  // must not reach the division.
  return length > 0.0f ? direction * (kPotentialMatchLean / length) : platform::Vector2{};
}

// The lean of a partner's match preview: a short step toward the merge point.
platform::Vector2 PotentialMatchLean(const platform::Vector2& toward, const DrawnObject& partner) {
  return LeanAlong(toward - partner.Position2D());
}

// The same lean as the check of a kept preview computes it, for every partner of every search: the
// length's inverse from a reciprocal square root refined once, with a relative error below 1e-6,
// where the check allows 1e-4 of the lean (a square root and a division per partner would be the
// search's longest wait).
platform::Vector2 ExpectedPotentialMatchLean(const platform::Vector2& toward, const DrawnObject& partner) {
  const platform::Vector2 direction = toward - partner.Position2D();
#if defined(__SSE__)
  // Very short and very long leans, where the refinement could leave the float range, are computed
  // exactly.
  const float squared = direction.x * direction.x + direction.y * direction.y;
  // A squared length of 0 also fails this test and ends in LeanAlong, which returns no lean.
  if (squared > 1e-30f && squared < 1e30f) {
    const float estimate = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(squared)));
    // One Newton step for the inverse square root. For a squared length of 25 and an estimate of
    // 0.2001 it gives 0.2001 * (1.5 - 0.5 * 25 * 0.04004) = 0.1999999, close to the exact 0.2.
    const float inverse = estimate * (1.5f - 0.5f * squared * estimate * estimate);
    return direction * (kPotentialMatchLean * inverse);
  }
#endif
  return LeanAlong(direction);
}

}  // namespace

platform::Vector2 ObjectAnim::pushLeft() {
  return Board::MapGridToWorld(-0.3f, 0.0f);
}

platform::Vector2 ObjectAnim::pushRight() {
  return Board::MapGridToWorld(0.3f, 0.0f);
}

void ObjectAnim::PlayPotentialMatch(DrawnObject& object, DrawnObject& partner, const MetaCell* target) {
  // The idle animation is stopped first so that it does not work against the preview. The preview
  // itself only moves and scales, so a rotation left on the partner would stay for as long as it
  // runs.
  StopBaseAnims(partner);
  partner.RestoreLocalRotation();
  const platform::Vector2 lean = PotentialMatchLean(PotentialMatchPoint(object, target), partner);
  // On a board the previews run in its batch, so that a search over many partners and the frames
  // after it touch one list instead of two tween components each.
  Board* board = partner.GetBoard();
  TweenBatch* batch = board ? board->PreviewTweens() : nullptr;
  // Both references are cleared before anything starts. Without a batch or an animation target
  // they are not filled again, and an old reference would make KeepOrPlayPotentialMatch judge an
  // earlier preview.
  partner.PreviewLeanTween() = {};
  partner.PreviewScaleTween() = {};
  if (platform::GameObject* animTarget = AnimTarget(partner)) {
    if (batch) {
      partner.PreviewLeanTween() = ObjectTween::MoveBy(*animTarget, kPotentialMatch, kPotentialMatchSeconds, lean.x,
                                                       lean.y, ObjectTween::LoopType::PingPong, *batch);
    } else {
      ObjectTween::MoveBy(*animTarget, kPotentialMatch, kPotentialMatchSeconds, lean.x, lean.y,
                          ObjectTween::LoopType::PingPong);
    }
  }
  if (batch) {
    // The scale does not depend on the animation target, so a partner without one still shows a
    // preview, by growing alone.
    partner.PreviewScaleTween() = ObjectTween::ScaleBy(partner.gameObject(), kPotentialMatch, kPotentialMatchSeconds,
                                                       kPotentialMatchScale, ObjectTween::LoopType::PingPong, *batch);
  } else {
    ObjectTween::ScaleBy(partner.gameObject(), kPotentialMatch, kPotentialMatchSeconds, kPotentialMatchScale,
                         ObjectTween::LoopType::PingPong);
  }
}

platform::Vector2 ObjectAnim::PotentialMatchPoint(const DrawnObject& object, const MetaCell* target) {
  return target ? target->Center() : object.Position2D();
}

void ObjectAnim::KeepOrPlayPotentialMatch(DrawnObject& object, DrawnObject& partner, const MetaCell* target,
                                          const platform::Vector2& mergePoint) {
  // An absolute difference per axis, not a share of the lean.
  constexpr float kSame = 1e-4f;
  const auto leansSo = [&](const platform::Vector3& from, const platform::Vector3& to) {
    const platform::Vector2 lean = ExpectedPotentialMatchLean(mergePoint, partner);
    // Comparing to - from makes the check independent of where the lean started. With the partner
    // at (0, 0) and the merge point at (3, 4) the lean is (0.24, 0.32); if the merge point is now
    // (4, 3), the expected lean is (0.32, 0.24), off by 0.08 on each axis, and the preview is
    // replayed.
    return std::fabs(to.x - from.x - lean.x) < kSame && std::fabs(to.y - from.y - lean.y) < kSame;
  };
  // A preview the board's batch still runs answers from there: while its entries are live, the
  // tweens are those the object and its anim target hold under the preview's name.
  const Board* board = partner.GetBoard();
  if (const TweenBatch* batch = board ? board->PreviewTweensIfAny() : nullptr) {
    const TweenBatch::Entry* scale = batch->Live(partner.PreviewScaleTween());
    // A live entry counts only while it drives this partner's own transform; otherwise the tween
    // components are asked below.
    if (scale && scale->transform == &partner.gameObject().transform()) {
      platform::GameObject* animTarget = AnimTarget(partner);
      // Without an animation target there is no lean to compare, so the running scale is enough to
      // keep the preview.
      if (!animTarget) return;
      const TweenBatch::Entry* move = batch->Live(partner.PreviewLeanTween());
      if (move && move->transform == &animTarget->transform()) {
        if (leansSo(move->from, move->to)) return;
        // The stop has to come before the play: both work under the same name, so the other order
        // would end the preview just started. The new lean takes its point from object and target,
        // so mergePoint must be the value PotentialMatchPoint gives for these two.
        StopPotentialMatch(partner);
        PlayPotentialMatch(object, partner, target);
        return;
      }
    }
  }
  // A partner that no longer scales plays anew whichever way it leans.
  const ObjectTween* own = ObjectTween::Of(partner.gameObject(), partner.TweensSeen());
  bool keep = own && own->FindTween(kPotentialMatch);
  // A partner without an animation target keeps its preview on the strength of the scale tween
  // alone.
  if (keep) {
    if (platform::GameObject* animTarget = AnimTarget(partner)) {
      const ObjectTween* onTarget = ObjectTween::Of(*animTarget, partner.AnimTargetTweensSeen());
      const ObjectTween::Tween* move = onTarget ? onTarget->FindTween(kPotentialMatch) : nullptr;
      keep = move && leansSo(move->from, move->to);
    }
  }
  if (keep) return;
  StopPotentialMatch(partner);
  PlayPotentialMatch(object, partner, target);
}

void ObjectAnim::StopPotentialMatch(DrawnObject& partner) {
  ObjectTween::Stop(partner.gameObject(), kPotentialMatch);
  if (platform::GameObject* animTarget = AnimTarget(partner))
    ObjectTween::Stop(*animTarget, kPotentialMatch);
  // The preview swings back and forth without an end of its own, so it can be cut off at any point
  // of the swing. These two tweens bring position and scale back to rest from there.
  EasePositionHome(partner);
  EaseScaleHome(partner);
}

void ObjectAnim::PlayPotentialMatch_OnOwner(DrawnObject& owner) {
  // The idle is switched off before the transform is restored, so that it cannot move the owner
  // away from rest again. It stays off until StopPotentialMatch_OnOwner, so the two calls belong
  // in pairs.
  DisableBaseAnims(owner);
  owner.RestoreLocalPositionScaleRotation();
}

void ObjectAnim::StopPotentialMatch_OnOwner(DrawnObject& owner) {
  EnableBaseAnims(owner);
}

void ObjectAnim::StopBaseAnims(DrawnObject& object) {
  if (auto* idle = object.gameObject().GetComponent<Component_BaseAnimTween>()) idle->StopAnim();
}

void ObjectAnim::DisableBaseAnims(DrawnObject& object) {
  if (auto* idle = object.gameObject().GetComponent<Component_BaseAnimTween>()) idle->DisableAnim();
}

void ObjectAnim::EnableBaseAnims(DrawnObject& object) {
  if (auto* idle = object.gameObject().GetComponent<Component_BaseAnimTween>()) idle->EnableAnim();
}

void ObjectAnim::PlayDropFromCarry(DrawnObject& object, const platform::Vector3& destination) {
  // The object may be gone when the half second of the move is over. The callback therefore holds
  // a handle, not the reference, and does nothing when the handle is empty.
  platform::Handle<DrawnObject> handle(&object);
  ObjectTween::MoveTo(object.Root(), "DropFromCarry", 0.5f, destination, [handle] {
    if (DrawnObject* dropped = handle.Get()) PlayDropFromCarry_ScaleUpOnly(*dropped);
  });
}

void ObjectAnim::PlayDropFromCarry_ScaleUpOnly(DrawnObject& object) {
  // A pick-up starts the NewObjectAppear punch, which lasts 1.5 seconds and may still run at the
  // drop. It is stopped by name here, because the object has to end at its resting scale and not
  // at the scale it was carried with.
  if (Scaling(object)) {
    ObjectTween::Stop(object.gameObject(), "NewObjectAppear_Scale_ObjectAnim");
    EaseScaleHome(object);
    return;
  }
  const platform::Vector3 resting = object.RestingScale();
  ObjectTween::ScaleTo(object.gameObject(), "EaseScaleHome", 0.25f, resting.x, resting.y, 0.75f);
}

void ObjectAnim::PlaySpawnedSomething(DrawnObject& object) {
  // Unlike the grab and the boundary hit, this does not wait for a running scale animation: the
  // object is put back to its resting scale and punched each time.
  PunchObjectScale(object, "SpawnedSomething", 0.5f, 0.0f, ResetScaleFirst::Yes);
}

void ObjectAnim::PlayDieFromTimeout(DrawnObject& object) {
  // Each sprite on an active object under the root shrinks by its own tween. Nothing here destroys
  // the object when they end; that is left to the caller.
  for (platform::SpriteRenderer* sprite :
       object.Root().GetComponentsInChildren<platform::SpriteRenderer>(platform::IncludeInactive::No))
    ObjectTween::ScaleTo(sprite->gameObject(), "DieFromTimeout", 0.6f, 0.001f, 0.001f);
}

void ObjectAnim::PlayHitBoundary(DrawnObject& object) {
  // A scale animation that is already running wins. Repeated hits during it neither restart it nor
  // add a second punch.
  if (!Scaling(object)) PunchObjectScale(object, "HitABoundary_ObjectAnim", 0.5f, 0.5f, ResetScaleFirst::Yes);
}

void ObjectAnim::PlayGrabbed(DrawnObject& object) {
  if (!Scaling(object)) PunchObjectScale(object, "Grabbed_ObjectAnim", 0.2f, 0.2f, ResetScaleFirst::Yes);
}

void ObjectAnim::PlayPushed(DrawnObject& object, const MetaCell& pushZone) {
  const auto& metaCell = object.GetMetaCell();
  // An object that holds no meta cell goes left, as does one whose cells overlap the push zone
  // leftward; otherwise it goes right.
  const platform::Vector2 push = !metaCell || metaCell->OverlapsLeftwardOn(&pushZone) ? pushLeft() : pushRight();
  if (platform::GameObject* target = AnimTarget(object)) ObjectTween::MoveBy(*target, "Push", 0.3f, push.x, push.y);
}

void ObjectAnim::StopPushed(DrawnObject* object) {
  // Null is accepted and does nothing.
  if (object) EasePositionHome(*object);
}

void ObjectAnim::PlayNewObjectAppear(DrawnObject& object, ResetScaleFirst resetToRestingScaleFirst) {
  if (!Scaling(object))
    PunchObjectScale(object, "NewObjectAppear_Scale_ObjectAnim", 0.5f, 0.5f, resetToRestingScaleFirst);
}

void ObjectAnim::PlayNewEnemyAppear(DrawnObject& object) {
  if (Scaling(object)) return;
  platform::GameObject& root = object.Root();
  // The root is set flat at once, with height 0 and width 0.7, so the object is not seen at full
  // size before the tween begins. The tween ends at scale 1, whatever scale the root had before.
  root.transform().SetLocalScale({0.7f, 0.0f, 1.0f});
  ObjectTween::ScaleTo(root, "NewEnemyAppear_Scale_ObjectAnim", 0.6f, 1.0f, 1.0f);
}

void ObjectAnim::PlayNewUIIconObjectAppear(platform::GameObject& iconObject) {
  if (!ObjectTween::ObjectHasScaleAnimPlaying(iconObject))
    ObjectTween::PunchScale(iconObject, "NewUIIconObjectAppear_Scale_ObjectAnim", kPunchSeconds, 0.05f, 0.05f);
}

void ObjectAnim::PlayGreenArrowAppear(platform::GameObject& arrow) {
  ObjectTween::ScaleTo(arrow, "GreenArrowAppear", 0.25f, 0.0f, 0.0f);
}

void ObjectAnim::PlayObjectTargettedByEnemy(DrawnObject& object) {
  // The two random sizes are drawn once, when the punch starts. The punch loops, so it runs until
  // Stop_ObjectTargettedByEnemy is called.
  if (platform::GameObject* target = AnimTarget(object))
    ObjectTween::PunchPosition(*target, "ObjectTargettedByEnemy", 0.3f, Globals::Random(0.3f), Globals::Random(0.2f),
                               ObjectTween::LoopType::Loop);
}

void ObjectAnim::Stop_ObjectTargettedByEnemy(DrawnObject& object) {
  if (platform::GameObject* target = AnimTarget(object)) ObjectTween::Stop(*target, "ObjectTargettedByEnemy");
  EasePositionHome(object);
}

void ObjectAnim::PlayObjectHitByProjectile(DrawnObject& object) {
  platform::GameObject* target = AnimTarget(object);
  // A hit shares its name with the looping shake of a targeted object. While either of them runs a
  // new hit is ignored, which keeps a hit from replacing the loop with a single punch.
  if (!target || ObjectTween::IsPlaying(*target, "ObjectTargettedByEnemy")) return;
  ObjectTween::PunchPosition(*target, "ObjectTargettedByEnemy", 0.3f, Globals::Random(0.3f), Globals::Random(0.2f));
}

void ObjectAnim::PlayBeingFiredProjectile(DrawnObject& creature, const DrawnObject& target) {
  platform::GameObject* animTarget = AnimTarget(creature);
  if (!animTarget || ObjectTween::IsPlaying(*animTarget, "BeingFiredProjectile")) return;
  platform::Vector2 away = creature.Position2D() - target.Position2D();
  const float length = Length(away);
  // The recoil points from the target to the creature. For a difference of (3, 4) and a random
  // size of 0.3 the factor is 0.3 / 5 = 0.06, which gives (0.18, 0.24). When both stand on the
  // same point the difference stays zero and is not divided.
  if (length > 0.0f) away = away * (Globals::Random(0.2f, 0.4f) / length);
  ObjectTween::PunchPosition(*animTarget, "BeingFiredProjectile", kPunchSeconds, away.x, away.y);
}

void ObjectAnim::PlayCellAppears(const Board& board, std::int32_t cellX, std::int32_t cellY) {
  Cell* cell = board.GetCell(cellX, cellY);
  if (!cell) return;
  ObjectTween::PunchPosition(cell->gameObject(), "CellAppear", kPunchSeconds, 0.0f, 0.3f);
  // The occupant gets the same punch as its cell, with equal time and height, so that the two
  // bounce together.
  if (DrawnObject* occupant = cell->Occupant())
    if (platform::GameObject* target = AnimTarget(*occupant))
      ObjectTween::PunchPosition(*target, "CellAppear_EntityOccupant", kPunchSeconds, 0.0f, 0.3f);
}

void ObjectAnim::PlayTapBehaviorJitter(DrawnObject& object) {
  if (platform::GameObject* target = AnimTarget(object))
    ObjectTween::PunchPosition(*target, "ObjectOnTapBehaviorSuccess", 0.3f, Globals::Random(0.6f),
                               Globals::Random(0.2f));
}

}  // namespace ashvale
