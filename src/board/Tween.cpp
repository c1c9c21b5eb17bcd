/*
 * Turns the game's standard motions into ObjectTween descriptions and plays them on a board
 * object's own object, its position target or its root, or on a plain scene object. The public
 * overloads mostly fill in defaults and narrow down to a few helpers, which read the target's
 * current transform as the start value and build the tween through Named. Stopping a board
 * object's tweens also restores its local position, scale and rotation. The camera motions rely on
 * two pieces of static state: the installed target functions, without which nothing shakes, and a
 * handle to the fade overlay, which is made on demand.
 */
#include "board/Tween.h"

#include <utility>

#include "board/Component_BaseAnimTween.h"
#include "board/DrawnObject.h"
#include "platform/engine/ComponentMessages.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// Defaults for the punch overloads that leave out time or growth. The magnitude overload scales
// both, so a stronger punch also lasts longer.
constexpr float kPunchTime = 1.5f;
constexpr float kPunchGrowth = 0.5f;
constexpr float kEaseHomeTime = 0.2f;

ObjectTween::LoopType LoopOf(TweenLoopType loop) {
  switch (loop) {
    case TweenLoopType::loop: return ObjectTween::LoopType::Loop;
    case TweenLoopType::pingPong: return ObjectTween::LoopType::PingPong;
    case TweenLoopType::none: break;
  }
  // Reached for none, and for a value outside the enum, so an unknown loop type plays once.
  return ObjectTween::LoopType::Once;
}

// A named tween from the target's current values, with a curve of the library's list.
ObjectTween::Tween Named(const std::string& name, ObjectTween::Kind kind, float time, platform::Vector3 from,
                         platform::Vector3 to, TweenLoopType loop = TweenLoopType::none,
                         platform::Ease ease = Tween::k_defaultEase) {
  // The caller reads the start value just before this call, so a tween begun while another is
  // running starts from wherever the target is at that moment. For the punch kinds, "to" carries
  // the punch amount rather than an end value.
  ObjectTween::Tween tween;
  tween.name = TweenName(name);
  tween.kind = kind;
  tween.loop = LoopOf(loop);
  tween.duration = time;
  tween.from = from;
  tween.to = to;
  tween.useCurve = true;
  tween.curve = ease;
  tween.additive = true;
  return tween;
}

void ScaleToOn(platform::GameObject& target, const std::string& name, float time, float x, float y,
               TweenLoopType loop) {
  const platform::Vector3 from = target.transform().localScale();
  // Only x and y change; the current z scale is passed as both start and end.
  ObjectTween::Play(target, Named(name, ObjectTween::Kind::ScaleLocal, time, from, {x, y, from.z}, loop));
}

void RotateByOn(platform::GameObject& target, const std::string& name, float time, float degrees, TweenLoopType loop,
                platform::Ease ease, ObjectTween::Callback onComplete = {}) {
  // The library counts a turn-by in whole turns.
  const float turns = degrees / 360.0f;
  // The end is the current angle plus the turn and is not wrapped: from 30 degrees, a turn of 450
  // is 1.25 turns and ends at 480, so the object makes the full extra turn instead of stopping
  // short at 120.
  const float from = target.transform().localRotationZ();
  ObjectTween::Tween tween =
      Named(name, ObjectTween::Kind::RotateLocal, time, {0.0f, 0.0f, from}, {0.0f, 0.0f, from + turns * 360.0f}, loop, ease);
  tween.onComplete = std::move(onComplete);
  ObjectTween::Play(target, std::move(tween));
}

void RotateToOn(platform::GameObject& target, const std::string& name, float time, float degrees) {
  // The target angle is absolute here, unlike in RotateByOn. No shorter way round is chosen: a
  // start read as 350 with a target of 10 is handed over as 350 to 10, a sweep of 340 degrees
  // backwards.
  const float turns = degrees / 360.0f;
  const float from = target.transform().localRotationZ();
  ObjectTween::Play(target, Named(name, ObjectTween::Kind::RotateLocal, time, {0.0f, 0.0f, from},
                                  {0.0f, 0.0f, turns * 360.0f}));
}

// Maps the game's tween types to the library kinds. The "By" forms are played as the same kinds as
// their absolute forms, so stopping Move also stops a MoveBy, and likewise for scale and rotation.
// Punch covers both scale and position punches, PunchScale only the first.
void StopKindsOn(platform::GameObject& target, TweenTypeID type) {
  using Kind = ObjectTween::Kind;
  switch (type) {
    case TweenTypeID::Punch:
      ObjectTween::StopKind(target, Kind::PunchScale);
      ObjectTween::StopKind(target, Kind::PunchPosition);
      return;
    case TweenTypeID::PunchScale:
      ObjectTween::StopKind(target, Kind::PunchScale);
      return;
    case TweenTypeID::Move:
    case TweenTypeID::MoveBy:
      // MoveTo plays in local or world space depending on its isLocal argument, so both kinds have
      // to be stopped.
      ObjectTween::StopKind(target, Kind::MoveLocal);
      ObjectTween::StopKind(target, Kind::MoveWorld);
      return;
    case TweenTypeID::Scale:
    case TweenTypeID::ScaleBy:
      ObjectTween::StopKind(target, Kind::ScaleLocal);
      return;
    case TweenTypeID::Rotate:
    case TweenTypeID::RotateBy:
      ObjectTween::StopKind(target, Kind::RotateLocal);
      return;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Punches and shakes

void Tween::PunchScale(DrawnObject* drawnObject, const std::string& animationName) {
  PunchScale(drawnObject, animationName, kPunchTime, kPunchGrowth, kPunchGrowth, true);
}

void Tween::PunchScale(DrawnObject* drawnObject, const std::string& animationName, bool resetToRestingScaleFirst) {
  PunchScale(drawnObject, animationName, kPunchTime, kPunchGrowth, kPunchGrowth, resetToRestingScaleFirst);
}

void Tween::PunchScale(DrawnObject* drawnObject, const std::string& animationName, float xyGrowth,
                       bool resetToRestingScaleFirst) {
  PunchScale(drawnObject, animationName, kPunchTime, xyGrowth, xyGrowth, resetToRestingScaleFirst);
}

// With four arguments, the type of the last one picks the overload: a float here means time and
// growth, while a bool means growth and whether to reset first.
void Tween::PunchScale(DrawnObject* drawnObject, const std::string& animationName, float time, float xyGrowth) {
  PunchScale(drawnObject, animationName, time, xyGrowth, xyGrowth, true);
}

void Tween::PunchScale(DrawnObject* drawnObject, const std::string& animationName, float time, float xGrowth,
                       float yGrowth, bool resetToRestingScaleFirst) {
  // The other board object punches all end here, so a null object or one about to be destroyed is
  // ignored for each of them.
  if (!drawnObject || drawnObject->IsDestroyPending()) return;
  const platform::Vector3 resting = drawnObject->RestingScale();
  // Must come before the current scale is read below, so that the punch starts from rest. Without
  // the reset, a punch begun during another scale motion starts from the scale reached so far.
  if (resetToRestingScaleFirst) drawnObject->transform().SetLocalScale(resting);
  // The library's punch amount is added to the scale: relative to the resting scale here.
  platform::GameObject& own = drawnObject->gameObject();
  const platform::Vector3 from = own.transform().localScale();
  // With a resting scale of 2 and a growth of 0.5 the amount is 1.0, so large and small objects
  // punch in the same proportion. The z amount is zero.
  ObjectTween::Play(own, Named(animationName, ObjectTween::Kind::PunchScale, time, from,
                               {resting.x * xGrowth, resting.y * yGrowth, 0.0f}));
}

void Tween::PunchScale(platform::GameObject& gameObject, const std::string& animationName) {
  PunchScale(gameObject, animationName, kPunchTime, kPunchGrowth);
}

void Tween::PunchScale(platform::GameObject& gameObject, const std::string& animationName, float magnitude) {
  // A magnitude of 2 gives 3 seconds and a growth of 1.0.
  PunchScale(gameObject, animationName, kPunchTime * magnitude, kPunchGrowth * magnitude);
}

void Tween::PunchScale(platform::GameObject& gameObject, const std::string& animationName, float time,
                       float xyGrowth) {
  // The growth is used as it stands, not multiplied by the object's scale: 0.5 adds the same
  // amount to an object of scale 2 as to one of scale 1.
  const platform::Vector3 from = gameObject.transform().localScale();
  ObjectTween::Play(gameObject, Named(animationName, ObjectTween::Kind::PunchScale, time, from, {xyGrowth, xyGrowth, 0.0f}));
}

void Tween::PunchPosition(platform::GameObject& gameObject, const std::string& animationName, float time, float x,
                          float y, TweenLoopType loopType) {
  const platform::Vector3 from = gameObject.transform().localPosition();
  // x and y are the punch amounts, not a position to move to.
  ObjectTween::Play(gameObject, Named(animationName, ObjectTween::Kind::PunchPosition, time, from, {x, y, 0.0f}, loopType));
}

void Tween::ShakePosition(platform::GameObject& obj, const std::string& animationName, float xAmount, float yAmount) {
  ObjectTween::ShakePosition(obj, TweenName(animationName), 0.5f, xAmount, yAmount);
}

// ---------------------------------------------------------------------------------------------
// The camera

void Tween::ShakeCamera(float amount, float seconds) {
  // Both the function and its result may be null, for instance before a camera has been installed;
  // the shake is then skipped.
  platform::GameObject* camera = s_cameraTargets.camera ? s_cameraTargets.camera() : nullptr;
  if (!camera) return;
  ObjectTween::ShakePosition(*camera, {}, seconds, amount, amount);
}

void Tween::ShakeCamera() { ShakeCamera(0.05f, 0.5f); }

// Scales strength and length together: a scale of 2 shakes by 0.1 for one second.
void Tween::ShakeCamera(float scale) { ShakeCamera(0.05f * scale, 0.5f * scale); }

void Tween::ShakeCamera_LandKilled() { ShakeCamera(0.05f, 1.0f); }

void Tween::ShakeCamera_Defeated() { ShakeCamera(0.12f, 5.0f); }

void Tween::ShakeCamera_VerticalImpact() { ShakeCamera_VerticalImpact(0.075f); }

void Tween::ShakeCamera_VerticalImpact(float amount) {
  platform::GameObject* target = s_cameraTargets.shakeHandler ? s_cameraTargets.shakeHandler() : nullptr;
  // The shake probe is preferred, with the camera itself as the fallback when the probe's function
  // is unset or yields nothing.
  if (!target && s_cameraTargets.camera) target = s_cameraTargets.camera();
  // The zero x amount keeps the shake vertical.
  if (target) ObjectTween::ShakePosition(*target, {}, 0.5f, 0.0f, amount);
}

void Tween::TryAddCameraFadeObject() {
  // The overlay is shared by all fades, so an existing one is kept with whatever fade state it
  // has.
  if (s_cameraFadeObject) return;
  platform::Engine* engine = platform::Engine::Current();
  // With no engine the handle stays empty, which is why both fade methods check it again after
  // this call.
  if (!engine) return;
  auto* overlay = engine->CreateGameObject("CameraFade")->AddComponent<platform::CameraFadeOverlay>();
  overlay->SetDrawDepth(k_cameraFadeDepth);
  s_cameraFadeObject = overlay;
}

void Tween::FadeCameraOut(float seconds) {
  TryAddCameraFadeObject();
  // Gives only the end value, unlike FadeCameraIn, which also sets the start.
  if (platform::CameraFadeOverlay* overlay = s_cameraFadeObject.Get()) overlay->FadeTo(1.0f, seconds);
}

void Tween::FadeCameraIn(float seconds) {
  TryAddCameraFadeObject();
  // Starts from 1.0 whatever the overlay shows now, so a fade in works even when the overlay has
  // just been made and no fade out came before it.
  if (platform::CameraFadeOverlay* overlay = s_cameraFadeObject.Get()) overlay->FadeFromTo(1.0f, 0.0f, seconds);
}

// ---------------------------------------------------------------------------------------------
// Moves, scales and rotations

void Tween::MoveTo(DrawnObject& drawnObject, const std::string& animationName, float time, float x, float y) {
  // The object may have no position target, in which case nothing moves.
  if (platform::GameObject* target = drawnObject.LocalPositionAnimTarget())
    MoveTo(*target, animationName, true, time, x, y);
}

void Tween::MoveTo(platform::GameObject& gameObject, const std::string& animationName, bool isLocal, float time,
                   float x, float y) {
  platform::Transform& transform = gameObject.transform();
  // The start is read in the same space that the tween kind below plays in; mixing the two would
  // make the object jump. x and y are taken in that space too, and z is kept.
  const platform::Vector3 from = isLocal ? transform.localPosition() : transform.position();
  ObjectTween::Play(gameObject, Named(animationName, isLocal ? ObjectTween::Kind::MoveLocal : ObjectTween::Kind::MoveWorld,
                                      time, from, {x, y, from.z}));
}

void Tween::MoveTo_Root(DrawnObject& drawnObject, const std::string& animationName, float time, float x, float y) {
  platform::GameObject& root = drawnObject.Root();
  const platform::Vector3 from = root.transform().localPosition();
  ObjectTween::Tween tween = Named(animationName, ObjectTween::Kind::MoveLocal, time, from, {x, y, from.z});
  // Once there, the object's depth order is worked out again.
  tween.onComplete = [handle = platform::Handle<DrawnObject>(&drawnObject)] {
    if (DrawnObject* object = handle.Get()) object->Tween_MoveTo_Root_OnCompleteCallback();
  };
  ObjectTween::Play(root, std::move(tween));
}

void Tween::MoveBy(DrawnObject& drawnObject, const std::string& animationName, float time, float xDisplacement,
                   float yDisplacement, TweenLoopType loopType, platform::Ease easeType) {
  if (platform::GameObject* target = drawnObject.LocalPositionAnimTarget())
    MoveBy(*target, animationName, time, xDisplacement, yDisplacement, loopType, easeType);
}

void Tween::MoveBy(platform::GameObject& gameObject, const std::string& animationName, float time,
                   float xDisplacement, float yDisplacement, TweenLoopType loopType, platform::Ease easeType) {
  // The end is fixed when the move starts: from (3, 1), a displacement of (2, -1) ends at (5, 0).
  // A second call during the first measures from the point reached so far, not from the first
  // one's end.
  const platform::Vector3 from = gameObject.transform().localPosition();
  ObjectTween::Play(gameObject, Named(animationName, ObjectTween::Kind::MoveLocal, time, from,
                                      {from.x + xDisplacement, from.y + yDisplacement, from.z}, loopType, easeType));
}

void Tween::ScaleBy(DrawnObject& drawnObject, const std::string& animationName, float time, float scaleMultiplier,
                    TweenLoopType loopType, platform::Ease easeType) {
  ScaleBy(drawnObject.gameObject(), animationName, time, scaleMultiplier, loopType, easeType);
}

void Tween::ScaleBy(platform::GameObject& gameObject, const std::string& animationName, float time,
                    float scaleMultiplier, TweenLoopType loopType, platform::Ease easeType) {
  // Multiplies the current scale, not the resting one, so repeated calls build up: 1.5 applied to
  // a scale of 1.2 ends at 1.8.
  const platform::Vector3 from = gameObject.transform().localScale();
  ObjectTween::Play(gameObject, Named(animationName, ObjectTween::Kind::ScaleLocal, time, from,
                                      {from.x * scaleMultiplier, from.y * scaleMultiplier, from.z}, loopType, easeType));
}

void Tween::ScaleToZero(DrawnObject& drawnObject, const std::string& animationName, float time) {
  ScaleToOn(drawnObject.gameObject(), animationName, time, 0.0f, 0.0f, TweenLoopType::none);
}

void Tween::ScaleTo(DrawnObject& drawnObject, const std::string& animationName, float time, float targetScaleX,
                    float targetScaleY, TweenLoopType loopType) {
  ScaleToOn(drawnObject.gameObject(), animationName, time, targetScaleX, targetScaleY, loopType);
}

void Tween::ScaleTo(platform::GameObject& gameObject, const std::string& animationName, float time,
                    float targetScaleX, float targetScaleY, TweenLoopType loopType) {
  ScaleToOn(gameObject, animationName, time, targetScaleX, targetScaleY, loopType);
}

void Tween::ScaleTo_Root(DrawnObject& drawnObject, const std::string& animationName, float time, float targetScaleX,
                         float targetScaleY, TweenLoopType loopType) {
  // Scales the root instead of the object's own game object, which is where the other scale
  // methods for board objects play.
  ScaleToOn(drawnObject.Root(), animationName, time, targetScaleX, targetScaleY, loopType);
}

void Tween::RotateBy(DrawnObject& drawnObject, const std::string& animationName, float time, float rotationDegrees,
                     TweenLoopType loopType, platform::Ease easeType) {
  RotateByOn(drawnObject.gameObject(), animationName, time, rotationDegrees, loopType, easeType);
}

void Tween::RotateBy(platform::GameObject& gameObject, const std::string& animationName, float time,
                     float rotationDegrees, TweenLoopType loopType, platform::Ease easeType) {
  RotateByOn(gameObject, animationName, time, rotationDegrees, loopType, easeType);
}

void Tween::RotateByWithCallback(DrawnObject& drawnObject, const std::string& animationName, float time,
                                 float rotationDegrees, TweenLoopType loopType, platform::Ease easeType) {
  RotateByOn(drawnObject.gameObject(), animationName, time, rotationDegrees, loopType, easeType,
             [object = platform::Handle<platform::GameObject>(&drawnObject.gameObject())] {
               if (platform::GameObject* go = object.Get())
                 platform::SendMessageToComponents(*go, "TweenRotateByOnCompleteCallback");
             });
}

void Tween::RotateTo(DrawnObject& drawnObject, const std::string& animationName, float time,
                     float rotationDegreesTarget) {
  RotateToOn(drawnObject.gameObject(), animationName, time, rotationDegreesTarget);
}

// ---------------------------------------------------------------------------------------------
// Stopping and undoing

void Tween::StopTweensOn(DrawnObject* drawnObject) {
  if (!drawnObject || drawnObject->IsDestroyPending()) return;
  // Position tweens play on a separate target, so both objects are stopped. This comes before the
  // restore, since a tween still running could overwrite the restored values.
  ObjectTween::Stop(drawnObject->gameObject());
  if (platform::GameObject* target = drawnObject->LocalPositionAnimTarget()) ObjectTween::Stop(*target);
  drawnObject->RestoreLocalPositionScaleRotation();
}

void Tween::StopTweensOfTypeOn(DrawnObject* drawnObject, TweenTypeID type) {
  if (!drawnObject || drawnObject->IsDestroyPending()) return;
  StopKindsOn(drawnObject->gameObject(), type);
  if (platform::GameObject* target = drawnObject->LocalPositionAnimTarget()) StopKindsOn(*target, type);
  // Restores position, scale and rotation together, not just the property whose tweens were
  // stopped. Tweens of other types are left running and go on from there.
  drawnObject->RestoreLocalPositionScaleRotation();
}

void Tween::StopBaseAnims(DrawnObject& drawnObject) {
  // The idle animation component is optional; the three base animation methods do nothing on an
  // object without it.
  if (auto* idle = drawnObject.gameObject().GetComponent<Component_BaseAnimTween>()) idle->StopAnim();
}

void Tween::DisableBaseAnims(DrawnObject& drawnObject) {
  if (auto* idle = drawnObject.gameObject().GetComponent<Component_BaseAnimTween>()) idle->DisableAnim();
}

void Tween::EnableBaseAnims(DrawnObject& drawnObject) {
  if (auto* idle = drawnObject.gameObject().GetComponent<Component_BaseAnimTween>()) idle->EnableAnim();
}

void Tween::EaseBackToOriginalPosition(DrawnObject& drawnObject) {
  const platform::Vector3 home = drawnObject.OriginalPosition();
  // Goes through the board object form of MoveTo, so the original position is used as a local
  // position of the position target, and an object without that target stays put.
  MoveTo(drawnObject, "EasePositionHome", kEaseHomeTime, home.x, home.y);
}

void Tween::EaseBackToOriginalScale(DrawnObject& drawnObject) {
  const platform::Vector3 resting = drawnObject.RestingScale();
  ScaleTo(drawnObject, "EaseScaleHome", kEaseHomeTime, resting.x, resting.y, TweenLoopType::none);
}

void Tween::EaseBackToOriginalRotation(DrawnObject& drawnObject) {
  // The resting rotation about the screen axis, in degrees (0 for an unturned object).
  RotateTo(drawnObject, "EaseRotationHome", kEaseHomeTime, drawnObject.OriginalRotation());
}

// Starts three tweens of 0.2 seconds, each under its own name, on top of whatever is already
// playing; nothing is stopped first.
void Tween::EaseBackToOriginalEverything(DrawnObject& drawnObject) {
  EaseBackToOriginalPosition(drawnObject);
  EaseBackToOriginalScale(drawnObject);
  EaseBackToOriginalRotation(drawnObject);
}

// ---------------------------------------------------------------------------------------------
// Queries

float Tween::GetRelativeScaleFactor(const DrawnObject& drawnObject, float xyGrowth) {
  const platform::Vector3 resting = drawnObject.RestingScale();
  // Averages the resting x and y scales: a resting scale of (1, 2) with a growth of 0.5 gives
  // 0.75. It turns a relative growth into one absolute amount for both axes.
  return (resting.x + resting.y) * 0.5f * xyGrowth;
}

bool Tween::ObjectHasScaleAnimPlaying(const DrawnObject& drawnObject) {
  // Looks at the object's own game object only, so a ScaleTo_Root tween on a separate root is not
  // seen.
  return ObjectHasScaleAnimPlaying(drawnObject.gameObject());
}

bool Tween::ObjectHasScaleAnimPlaying(const platform::GameObject& obj) {
  // Scale motions and punches are different kinds in the library, and both change the scale, so
  // either one counts.
  return ObjectTween::HasKindPlaying(obj, ObjectTween::Kind::ScaleLocal) ||
         ObjectTween::HasKindPlaying(obj, ObjectTween::Kind::PunchScale);
}

}  // namespace ashvale
