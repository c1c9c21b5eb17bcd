/*
 * Flies an effect to a target: each update reads the target's position again, then bends and
 * speeds up the velocity in small time steps until the effect arrives or times out. OnInit sets up
 * the flight state and an opening velocity and hands over to the virtual DoInit, where the
 * variants pick another launch direction or put the launch off. Steering waits until StartFlight
 * sets _targetFollowStarted; the floating variant gets there through a routine, after its tweens
 * have had their time.
 */
#include "board/Component_VFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardServices.h"
#include "board/FXServices.h"
#include "board/ObjectTween.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"

namespace ashvale {
namespace {

// Degrees per radian: multiplying gives degrees, dividing gives radians.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The result lies between -180 and 180. For (0, 0) atan2 gives 0, so an effect at rest counts as
// heading right.
float HeadingOf(float x, float y) {
  return std::atan2(y, x) * kDegrees;
}

float MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target itself prevents overshoot: 5 moving towards 6 by at most 3 gives 6, not
  // 8.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// The shorter way round from current to target, in (-180, 180].
float DeltaAngle(float current, float target) {
  // From 170 to -170 the remainder is -340; adding 360 makes it 20, a short turn across the seam
  // instead of a long one back.
  float delta = std::fmod(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta <= -180.0f) delta += 360.0f;
  return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // The negated test also lets a NaN limit count as reached. The sum may leave the -180 to 180
  // range, which does no harm to the sine and cosine it is used for.
  if (!(std::abs(delta) > maxDelta)) return current + delta;  // reached (also for an endless turn rate)
  return current + (delta > 0.0f ? maxDelta : -maxDelta);
}

// The handle is read only after the wait, as the effect may be destroyed in the meantime. The
// velocity is taken by value so that the coroutine keeps its own copy.
platform::Routine FloatIn(platform::Handle<Component_Floaty_VFX> self, float seconds, platform::Vector3 velocity,
                          void (*start)(Component_Floaty_VFX&, const platform::Vector3&)) {
  co_await platform::WaitForSeconds{seconds};
  if (Component_Floaty_VFX* live = self.Get()) start(*live, velocity);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Component_VFX_Base

float Component_VFX_Base::GetDistanceMulti(float distance) const {
  // Turning gets sharper with closeness and with time, which works against endless circling. A
  // multiplier of 10 at distance 5 after 1 second gives 10 / 5 + 2 = 4. At distance 0 a positive
  // multiplier gives infinity, and the effect then turns straight to the target.
  return TimeAngleAccelMulti() / distance + 2.0f * _elapsedTime;
}

float Component_VFX_Base::RandomIn(const platform::Vector2& range) {
  return range.x + (range.y - range.x) * platform::Random::Value();
}

platform::Vector3 Component_VFX_Base::FromHeading(float degrees, float speed) {
  const float radians = degrees / kDegrees;
  return {std::cos(radians) * speed, std::sin(radians) * speed, 0.0f};
}

void Component_VFX_Base::Awake() {
  // Flying effects live at the scene root.
  transform().SetParent(nullptr);
  _targetFollowStarted = false;
}

void Component_VFX_Base::OnInit(const FXConfig* config, platform::GameObject* target, bool targetIsGUI,
                                float lifetime) {
  // A target passed by the caller wins over the one the config names. The named cases set
  // targetIsGUI as well, because it decides how UpdateTargetPos finds the position.
  if (config && !target) {
    // The step names the target.
    const FXServices& services = FXServices::Installed();
    switch (config->fxTargetType) {
      case FXTargetType::WISHINGWELL:
        target = services.WishingWell();
        targetIsGUI = false;
        break;
      case FXTargetType::POINTS_HUD:
        target = services.EventBar();
        targetIsGUI = true;
        break;
      case FXTargetType::None:
        break;
    }
  }
  _didReachTarget = false;
  _fxConfig = config ? std::optional<FXConfig>(*config) : std::nullopt;
  _targetIsGUI = targetIsGUI;
  // Starts at the largest float so that the first distance measured in FlyStep takes its place.
  _minDist = std::numeric_limits<float>::max();
  _elapsedTime = 0.0f;
  _targetObject = target;
  _initialTime = GameTime();
  _timeoutTime = _initialTime + TimeOut();
  // Needs the target and the GUI flag set above, and must run before the opening direction and the
  // depth below are taken from _targetPosition.
  UpdateTargetPos();

  platform::Transform& own = transform();
  const platform::Vector3 position = own.position();
  _currentSpeed = {};
  if (target) {
    const platform::Vector3 toTarget = _targetPosition - position;
    const float length = toTarget.Magnitude();
    // An effect already on its target has no direction to normalise, so it keeps zero velocity and
    // the division by zero is avoided.
    if (length > 0.0f) _currentSpeed = toTarget * (RandomIn(InitialVelVariance()) / length);
  }
  // Takes the target's depth at once: steering yields no z speed, so a gap in depth would never
  // close and would count in every distance.
  own.SetPosition({position.x, position.y, _targetPosition.z});
  // Passes the member copy of the config, which outlives the caller's own.
  DoInit(_fxConfig ? &*_fxConfig : nullptr, target, targetIsGUI, lifetime);
}

void Component_VFX_Base::DoInit(const FXConfig* /*config*/, platform::GameObject* /*target*/, bool /*targetIsGUI*/,
                                float /*lifetime*/) {
  StartFlight(_currentSpeed);
}

void Component_VFX_Base::StartFlight(const platform::Vector3& velocity) {
  _currentSpeed = velocity;
  _targetFollowStarted = true;
}

void Component_VFX_Base::UpdateTargetPos() {
  platform::GameObject* target = _targetObject.Get();
  if (!target || target->IsDestroyPending()) {
    // No target, or it is gone: the effect arrives where it is.
    _targetPosition = transform().position();
    return;
  }
  if (_targetIsGUI) {
    platform::Vector3 world = BoardContextOf(*this).Services().GetWorldPositionOfGUI(*target);
    world.z = 0.0f;
    _targetPosition = world;
    return;
  }
  _targetPosition = target->transform().position();
}

void Component_VFX_Base::OnUpdate() {
  // Runs before the launch test too, so the first flight step aims at where the target is by then.
  UpdateTargetPos();
  if (!_targetFollowStarted) return;
  const float frame = FrameTime();
  _elapsedTime += frame;
  // Splits a long frame so that the curve and the arrival test depend less on frame rate. If the
  // limit were 0.02, a frame of 0.05 would run as 0.02, 0.02 and 0.01. A false from FlyStep means
  // the effect is destroyed, and the rest of the frame is dropped.
  for (float remaining = frame; remaining > 0.0f;) {
    const float s = std::min(remaining, k_maxSubStep);
    remaining -= s;
    if (!FlyStep(s)) return;
  }
}

bool Component_VFX_Base::FlyStep(float s) {
  platform::Transform& own = transform();
  // Once arrived, later steps skip the steering, so Expire is not called again, but the timeout
  // below still applies.
  if (!_didReachTarget) {
    const platform::Vector3 position = own.position();
    const float distance = platform::Vector3::Distance(position, _targetPosition);
    // The turn rate uses the closest approach so far, so it does not weaken again when the effect
    // swings past the target.
    if (distance < _minDist) _minDist = distance;
    const float speed = MoveTowards(_currentSpeed.Magnitude(), MaxVel(), s * Acceleration());
    const float heading = HeadingOf(_currentSpeed.x, _currentSpeed.y);
    const float wanted = HeadingOf(_targetPosition.x - position.x, _targetPosition.y - position.y);
    const float turnRate = GetDistanceMulti(_minDist) * AngleAcceleration();
    _currentSpeed = FromHeading(MoveTowardsAngle(heading, wanted, s * turnRate), speed);
    // Arrival is judged by the distance left after this step's travel. At distance 1, speed 30 and
    // a step of 0.02 that is 1 - 0.6 = 0.4, so with a MinDist of 0.5 the effect snaps onto the
    // target.
    if (distance - s * speed < MinDist()) {
      own.SetPosition(_targetPosition);
      _didReachTarget = true;
      Expire();
    } else {
      own.SetPosition(position + _currentSpeed * s);
      if (platform::Vector3::Distance(own.position(), _targetPosition) < MinDist()) {
        _didReachTarget = true;
        Expire();
      }
    }
  }
  CurrentSpeed = _currentSpeed.Magnitude();
  // Tested after arrival as well, which ends an effect that is still alive after Expire.
  if (GameTime() >= _timeoutTime) DestroyImmediately();
  return !IsDestroyed();
}

// ---------------------------------------------------------------------------------------------
// Launch variants

void Component_CurvedVFX::DoInit(const FXConfig* /*config*/, platform::GameObject* /*target*/, bool /*targetIsGUI*/,
                                 float /*lifetime*/) {
  // The opening velocity already points at the target, so the random angle is an offset from the
  // straight line. The speed is drawn afresh.
  const float heading = HeadingOf(_currentSpeed.x, _currentSpeed.y) + RandomIn(_initialAngleVariance);
  StartFlight(FromHeading(heading, RandomIn(InitialVelVariance())));
}

std::optional<platform::Vector3> Component_SideVFX::SideLaunchVelocity() const {
  const platform::Camera* camera = platform::Camera::Main(engine());
  if (!camera) return std::nullopt;
  const float ownX = camera->WorldToScreenPoint(transform().position()).x;
  const float targetX = camera->WorldToScreenPoint(_targetPosition).x;
  // The sides are compared in screen space, as the camera sees them: an effect to the right of its
  // target draws from the left range.
  const float angle = RandomIn(ownX > targetX ? _leftInitialAngle : _rightInitialAngle);
  return FromHeading(angle, RandomIn(InitialVelVariance()));
}

void Component_SideVFX::DoInit(const FXConfig* /*config*/, platform::GameObject* /*target*/, bool /*targetIsGUI*/,
                               float /*lifetime*/) {
  // Without a main camera the effect keeps its first velocity and does not launch.
  if (const auto velocity = SideLaunchVelocity()) StartFlight(*velocity);
}

void Component_Floaty_VFX::DoInit(const FXConfig* config, platform::GameObject* target, bool targetIsGUI,
                                  float lifetime) {
  // The float needs a duration, scale and offset from the config; without one the effect launches
  // at once from the side.
  if (!config) {
    Component_SideVFX::DoInit(config, target, targetIsGUI, lifetime);
    return;
  }
  // Without a main camera it floats in and then flies with its first velocity.
  const platform::Vector3 velocity = SideLaunchVelocity().value_or(_currentSpeed);
  platform::GameObject& own = gameObject();
  own.transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  // With a duration of 2 seconds the growth ends at 0.6 and the rise at 1.8, both before the
  // launch at 2, so the rise tween and FlyStep do not both set the position.
  ObjectTween::ScaleTo(own, k_scaleUpTween, 0.3f * config->duration, config->scale, config->scale);
  ObjectTween::MoveBy(own, k_riseTween, 0.9f * config->duration, config->moveX, config->moveY);
  ObjectTween::SetEase(own, k_riseTween, ObjectTween::Ease::OutQuint);
  // The launch velocity was worked out before the rise moved the effect; steering corrects the
  // difference once the flight begins.
  StartRoutine(FloatIn(platform::Handle<Component_Floaty_VFX>(this), config->duration, velocity,
                       [](Component_Floaty_VFX& self, const platform::Vector3& v) { self.StartFlight(v); }));
}

}  // namespace ashvale
