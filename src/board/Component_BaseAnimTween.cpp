/*
 * Plays looping idle motion on board objects and plain scene objects, and keeps a board object's
 * animated part within the range of its idle. The board version watches the object itself: once it
 * rests at its original place with no tween running, a delay and then a number of still frames
 * must pass before the idle starts again. The plain version has no such check and goes by a flag
 * that StartAnim sets and StopAnim clears. Tweens are started and stopped by name, so both sides
 * must use the same names. The position fixer takes its limits from the board idle on the same
 * object.
 */
#include "board/Component_BaseAnimTween.h"

#include <algorithm>

#include "board/DrawnObject.h"
#include "core/RangeF.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

namespace {

bool TweenRunsOn(const platform::GameObject* object) {
  // An object that is missing or has no tween component counts as having no tween.
  const ObjectTween* tweens = object ? object->GetComponent<ObjectTween>() : nullptr;
  return tweens && !tweens->Tweens().empty();
}

// A pause of [0, max] (drawn again at every reset), or none without a positive bound.
std::optional<Timer> RandomPause(float max) {
  if (max > 0.0f) return Timer(RangeF(0.0f, max));
  return std::nullopt;
}

// A looping move of the target by the offset, then the ease.
void StartMove(platform::GameObject& target, const char* name, float seconds, float dx, float dy,
               ObjectTween::Ease ease) {
  ObjectTween::MoveBy(target, name, seconds, dx, dy, ObjectTween::LoopType::PingPong);
  // The ease is set on a tween looked up by name, so the move has to exist first.
  ObjectTween::SetEase(target, name, ease);
}

void StartTurn(platform::GameObject& target, const char* name, float seconds, float degrees,
               ObjectTween::LoopType loop, ObjectTween::Ease ease) {
  ObjectTween::RotateBy(target, name, seconds, degrees, loop, {});
  ObjectTween::SetEase(target, name, ease);
}

// The plain scene object's three tweens run on one object, each under its own name.
constexpr const char* k_gameObjTurnName = "BaseAnimTween_Rot";
constexpr const char* k_gameObjScaleName = "BaseAnimTween_Scale";

}  // namespace

// ---------------------------------------------------------------------------------------------
// The board object's idle

void Component_BaseAnimTween::Awake() {
  m_TweenScale = 0.0f;
  // The board object may come after this component on a template; the set-up then runs on the
  // first update.
  if (m_owner.Get() || gameObject().GetComponent<DrawnObject>()) SetUp();
}

bool Component_BaseAnimTween::SetUp() {
  // Every entry point calls this, so whichever runs first does the work and later calls return at
  // once.
  if (m_setupComplete) return true;
  if (!m_owner.Get()) m_owner = gameObject().GetComponent<DrawnObject>();
  if (!m_owner.Get()) {
    // Without a drawn object there is nothing to animate and the component removes itself; callers
    // must stop on false.
    engine().Destroy(this);
    return false;
  }
  m_setupComplete = true;
  // There is a delay in either case here, random with a positive bound and fixed otherwise, unlike
  // the plain scene object, which may have none.
  m_delayTimer = m_randomAnimDelayMax > 0.0f ? Timer(RangeF(0.0f, m_randomAnimDelayMax)) : Timer(k_fixedDelaySeconds);
  // A loop that starts over needs constant speed, since any other ease would show as a change of
  // pace at each turn's end.
  if (m_RotLoop == ObjectTween::LoopType::Loop) m_RotEase = ObjectTween::Ease::Linear;
  return true;
}

bool Component_BaseAnimTween::IdleStopped() const {
  const DrawnObject* owner = m_owner.Get();
  if (!owner) return true;
  // An armed jitter counts as running even between two shakes, so Update keeps going to JitterStep
  // until StopAnim disarms it. Tweens started by others on these objects hold the idle back too.
  return owner->AtOriginalLocalTransform() && !TweenRunsOn(&owner->gameObject()) &&
         !TweenRunsOn(owner->LocalPositionAnimTarget()) && !(m_jitterTimer && m_jitterReady);
}

// Once the object's components are all awake (its anim target made): the room is made as the object
// is, not in the frame its idle first starts.
void Component_BaseAnimTween::Start() {
  if (SetUp()) MakeTweenRoom();
}

void Component_BaseAnimTween::MakeTweenRoom() {
  DrawnObject* owner = m_owner.Get();
  if (!owner) return;
  // Room for the idle's own tweens and one more (an ease home, a preview) beside them.
  const bool moves = m_TweenPosX != 0.0f || m_TweenPosY != 0.0f;
  const bool jitters = m_jitterAmount.x != 0.0f || m_jitterAmount.y != 0.0f;
  // A move with jitter reserves 1 + 1 + 1 = 3 places on the target, a move alone 2.
  if (platform::GameObject* target = owner->LocalPositionAnimTarget(); target && (moves || jitters))
    ObjectTween::MakeRoom(*target, (moves ? 1 : 0) + (jitters ? 1 : 0) + 1);
  if (m_TweenRot != 0.0f) ObjectTween::MakeRoom(owner->gameObject(), 2);
}

void Component_BaseAnimTween::Update() {
  if (!m_enabled) return;
  if (!SetUp()) return;
  const float deltaTime = engine().clock().deltaTime();
  if (!IdleStopped()) {
    // Only still frames in a row count towards a restart; a single frame of movement begins the
    // count again.
    m_numFramesWithNoAnim = 0;
    JitterStep(deltaTime);
    return;
  }
  // The delay runs down only while the object is at rest, and the still frames are counted after
  // it.
  if (m_delayTimer && m_delayTimer->Going()) {
    m_delayTimer->Update(deltaTime);
    return;
  }
  if (++m_numFramesWithNoAnim >= k_replayAnimFrameTimeout) StartAnim();
}

void Component_BaseAnimTween::StartAnim() {
  if (!SetUp()) return;
  DrawnObject* owner = m_owner.Get();
  if (!owner) return;
  if (m_TweenPosX != 0.0f || m_TweenPosY != 0.0f) {
    // Offsets are scaled to the object's size: with a root scale of 1.5, an offset of 0.2 moves it
    // by 0.3.
    const float factor = m_pullOverallMovementScaleFactorFromRoot ? owner->Root().transform().localScale().x
                                                                  : UGUIScaleFactor;
    if (platform::GameObject* target = owner->LocalPositionAnimTarget())
      StartMove(*target, k_tweenName, m_animTimePos, factor * m_TweenPosX, factor * m_TweenPosY, m_PosEase);
  }
  if (m_TweenRot != 0.0f)
    StartTurn(owner->gameObject(), k_tweenName, m_animTimeRot, m_TweenRot, m_RotLoop, m_RotEase);
  if (m_jitterAmount.x != 0.0f || m_jitterAmount.y != 0.0f) {
    // The timer is made once and kept across stops; m_jitterReady is what arms it again.
    if (!m_jitterTimer) m_jitterTimer.emplace(RangeF(m_jitterDelayRange.x, m_jitterDelayRange.y));
    m_jitterReady = true;
  }
  // Reset now so that the next restart, after this idle has stopped, waits its delay again.
  if (m_delayTimer) m_delayTimer->Reset();
}

void Component_BaseAnimTween::JitterStep(float deltaTime) {
  if (!m_jitterTimer) return;
  m_jitterTimer->Update(deltaTime);
  // The shake comes at the end of a wait, so a newly started idle does not jitter at once.
  if (m_jitterTimer->Going()) return;
  DrawnObject* owner = m_owner.Get();
  if (platform::GameObject* target = owner ? owner->LocalPositionAnimTarget() : nullptr)
    ObjectTween::ShakePosition(*target, k_jitterName, k_jitterSeconds, m_jitterAmount.x, m_jitterAmount.y);
  m_jitterTimer->Reset();
}

// Stops the idle without putting the object back. While the component stays enabled, Update starts
// the idle again once the object is back at its original place and the delay and still frames have
// passed.
void Component_BaseAnimTween::StopAnim() {
  if (!SetUp()) return;
  DrawnObject* owner = m_owner.Get();
  platform::GameObject* target = owner ? owner->LocalPositionAnimTarget() : nullptr;
  if ((m_TweenPosX != 0.0f || m_TweenPosY != 0.0f) && target) ObjectTween::Stop(*target, k_tweenName);
  if (m_TweenRot != 0.0f && owner) ObjectTween::Stop(owner->gameObject(), k_tweenName);
  // Left set, this would make IdleStopped false for good, and the idle would never restart.
  m_jitterReady = false;
  if ((m_jitterAmount.x != 0.0f || m_jitterAmount.y != 0.0f) && target) ObjectTween::Stop(*target, k_jitterName);
  if (m_delayTimer) m_delayTimer->Reset();
}

void Component_BaseAnimTween::DisableAnim() {
  if (!m_enabled) return;
  StopAnim();
  // Update returns early from now on, so unlike StopAnim this does not lead to a restart.
  m_enabled = false;
}

std::optional<UberBounds> Component_BaseAnimTween::GetMovementBounds() {
  if (!SetUp()) return std::nullopt;
  const DrawnObject* owner = m_owner.Get();
  if (!owner) return std::nullopt;
  const platform::Vector3 rest = owner->OriginalPosition();
  // Taking the minimum and maximum with 0 keeps the lower limit below the upper for negative
  // offsets: a rest x of 1.0 with an offset of -0.3 gives 0.7 to 1.0.
  return UberBounds(rest.x + std::min(0.0f, m_TweenPosX), rest.x + std::max(0.0f, m_TweenPosX),
                    rest.y + std::min(0.0f, m_TweenPosY), rest.y + std::max(0.0f, m_TweenPosY));
}

// ---------------------------------------------------------------------------------------------
// The plain scene object's idle

void Component_GameObjBaseAnimTween::SetUp() {
  if (m_setupComplete) return;
  m_setupComplete = true;
  // Without a positive bound there is no timer, and the animation starts on the first enabled
  // update.
  m_delayTimer = RandomPause(m_randomAnimDelayMax);
  if (m_RotLoop == ObjectTween::LoopType::Loop) m_RotEase = ObjectTween::Ease::Linear;
}

void Component_GameObjBaseAnimTween::Update() {
  if (!m_enabled) return;
  SetUp();
  if (m_delayTimer && m_delayTimer->Going()) {
    m_delayTimer->Update(engine().clock().deltaTime());
    return;
  }
  if (!m_animationPlaying) StartAnim();
}

void Component_GameObjBaseAnimTween::StartAnim() {
  SetUp();
  // Set even when no offset is given, so that Update does not call this again every frame.
  m_animationPlaying = true;
  platform::GameObject& own = gameObject();
  // The scale is read once at the start, so the scale tween below does not alter the distance of
  // the move.
  const float factor = m_pullOverallMovementScaleFactorFromRoot ? transform().localScale().x : 1.0f;
  if (m_TweenPosX != 0.0f || m_TweenPosY != 0.0f)
    StartMove(own, k_tweenName, m_animTimePos, factor * m_TweenPosX, factor * m_TweenPosY, m_PosEase);
  if (m_TweenRot != 0.0f) StartTurn(own, k_gameObjTurnName, m_animTimeRot, m_TweenRot, m_RotLoop, m_RotEase);
  if (m_TweenScale != 0.0f) {
    ObjectTween::ScaleBy(own, k_gameObjScaleName, m_animTimeScale, m_TweenScale, ObjectTween::LoopType::PingPong);
    ObjectTween::SetEase(own, k_gameObjScaleName, ObjectTween::Ease::InOutQuad);
  }
  if (m_delayTimer) m_delayTimer->Reset();
}

void Component_GameObjBaseAnimTween::StopAnim() {
  m_animationPlaying = false;
  // All three names are stopped whatever the offsets are, so a tween does not keep running because
  // its offset was set to 0 after the start.
  for (const char* name : {k_tweenName, k_gameObjTurnName, k_gameObjScaleName}) ObjectTween::Stop(gameObject(), name);
  if (m_delayTimer) m_delayTimer->Reset();
}

void Component_GameObjBaseAnimTween::DisableAnim() {
  if (!m_enabled) return;
  StopAnim();
  m_enabled = false;
}

UberBounds Component_GameObjBaseAnimTween::GetMovementBounds() const {
  // The limits are measured from where the object is now, not from a stored rest position, so a
  // call in the middle of a move gives shifted limits.
  const platform::Vector3 at = transform().localPosition();
  return UberBounds(at.x + std::min(0.0f, m_TweenPosX), at.x + std::max(0.0f, m_TweenPosX),
                    at.y + std::min(0.0f, m_TweenPosY), at.y + std::max(0.0f, m_TweenPosY));
}

// ---------------------------------------------------------------------------------------------
// The icon's position clamp

void Component_LocalPositionFixer::Start() {
  DrawnObject* owner = gameObject().GetComponent<DrawnObject>();
  auto* idle = gameObject().GetComponent<Component_BaseAnimTween>();
  // Both must be on this same object: the drawn object supplies the target to clamp and the idle
  // supplies the limits.
  if (!owner || !idle) {
    engine().Destroy(this);
    return;
  }
  m_owner = owner;
  m_baseTween = idle;
  m_localPositionAnimTarget = owner->LocalPositionAnimTarget();
}

void Component_LocalPositionFixer::Update() {
  Component_BaseAnimTween* idle = m_baseTween.Get();
  platform::GameObject* target = m_localPositionAnimTarget.Get();
  if (!m_owner.Get() || !idle || !target || IsDestroyPending()) {
    // A destroy already asked for, here or in Start, is not asked for twice.
    if (!IsDestroyPending()) engine().Destroy(this);
    return;
  }
  if (m_frameDelay > 0) {
    if (--m_frameDelay == 0) {
      m_allowedTweenMovementBounds = idle->GetMovementBounds();
      // Without bounds the wait starts over. The clamp below reads the optional unchecked, so the
      // frame count must start above 0 and may reach 0 only with bounds in place.
      if (!m_allowedTweenMovementBounds) m_frameDelay = k_frameDelay;
    }
    return;
  }
  const UberBounds& bounds = *m_allowedTweenMovementBounds;
  const platform::Vector3 at = target->transform().localPosition();
  const float x = std::clamp(at.x, bounds.Left, bounds.Right);
  const float y = std::clamp(at.y, bounds.Bottom, bounds.Top);
  // The position is written only when it was out of range, and z is kept. With limits of 0.7 to
  // 1.0, a shake to 1.05 is set back to 1.0.
  if (x != at.x || y != at.y) target->transform().SetLocalPosition({x, y, at.z});
}

}  // namespace ashvale
