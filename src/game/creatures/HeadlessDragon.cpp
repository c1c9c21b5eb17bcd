/*
 * Builds a decorative dragon from a board template and keeps it moving. SpawnHeadlessDragon
 * instantiates the prefab, removes its game logic and adds the wandering and bobbing components,
 * each of which is initialised and then started. Wandering runs as a coroutine that moves the
 * root, while bobbing runs as an endless tween on the drawn object, which a short coroutine
 * starts. Both components switch themselves off in Awake, so nothing moves before the explicit
 * start calls.
 */
#include "game/creatures/HeadlessDragon.h"

#include <typeinfo>
#include <vector>

#include "assets/PrefabDB.h"
#include "board/Component_RotatesWithMovement.h"
#include "board/DrawnObject.h"
#include "board/ObjectTween.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/creatures/MonsterDefinition.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextLabel.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

// Used when the template has no monster definition. With the factor below, the dragon then covers
// 2.0 * 0.65 = 1.3 units per second.
constexpr float kDefaultSpeed = 2.0f;
constexpr float kSpeedFactor = 0.65f;
constexpr RangeF kIdleTime{2.5f, 5.5f};
constexpr float kBobHeight = 0.22f;
constexpr float kBobDuration = 2.0f;
constexpr RangeF kBobDelay{0.0f, 1.0f};
const TweenName kFlyingTween("FlyingLoop");

// The engine's own parts (drawing, sound, particles, cameras, interface widgets) stay; anything
// else on the copy is game logic.
bool IsEngineComponent(const platform::Component& component) {
  return dynamic_cast<const platform::Renderer*>(&component) != nullptr ||
         dynamic_cast<const platform::AudioSource*>(&component) != nullptr ||
         dynamic_cast<const platform::ParticleSystem*>(&component) != nullptr ||
         dynamic_cast<const platform::Camera*>(&component) != nullptr ||
         dynamic_cast<const platform::ProgressBar*>(&component) != nullptr ||
         dynamic_cast<const platform::TextLabel*>(&component) != nullptr ||
         dynamic_cast<const StateSwitch*>(&component) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Wandering

void QVWanderer::Awake() {
  StopWandering();
}

void QVWanderer::Init(float speedValue, float speedFactorValue, RangeF idleTime, DestinationFunction destination,
                      int zone) {
  speed = speedValue;
  speedFactor = speedFactorValue;
  idleTimeRange = idleTime;
  getDestination = std::move(destination);
  zoneId = zone;
}

// Loop tests enabled(), so the component is switched on before the routine starts. Stopping the
// old routine first keeps a second call from leaving two loops moving the same object.
void QVWanderer::StartWandering() {
  SetEnabled(true);
  StopRoutine(m_loop);
  m_loop = StartRoutine(Loop());
}

void QVWanderer::StopWandering() {
  SetEnabled(false);
  StopRoutine(m_loop);
  m_loop = {};
}

platform::Routine QVWanderer::Loop() {
  while (enabled()) {
    co_await platform::WaitForSeconds{idleTimeRange.Random()};
    // The component may have been switched off during the pause, and calling an empty destination
    // function would throw, so both end the loop here.
    if (!enabled() || !getDestination) co_return;
    const platform::Vector3 destination = getDestination(zoneId).position;
    platform::Vector3 direction = destination - transform().position();
    const float length = direction.Magnitude();
    // When the object already stands on the destination the length is 0; skipping the division
    // keeps the direction a zero vector instead of NaN.
    if (length > 0.0f) direction = direction * (1.0f / length);
    // The largest float lets the walk loop run at least once, before a real distance has been
    // measured.
    float distance = std::numeric_limits<float>::max();
    float step = 0.0f;
    // The distance is measured before each move, so the loop ends after the move that covers what
    // was left. With steps of 0.13 and 0.30 to go, the object has 0.17 left, then 0.04, then
    // passes the point by 0.09; now 0.13 is no longer below the measured 0.04, and the line after
    // the loop puts it back on the point. Speed times factor must be positive, or a walk of any
    // length never ends.
    while (step < distance) {
      step = speed * speedFactor * static_cast<float>(engine().clock().deltaTime());
      distance = platform::Vector3::Distance(transform().position(), destination);
      transform().SetPosition(transform().position() + direction * step);
      co_await platform::NextFrame{};
    }
    // The last step reached or passed the destination.
    transform().SetPosition(destination);
  }
}

// ---------------------------------------------------------------------------------------------
// Bobbing

void QVFlying::Awake() {
  StopFlying();
}

void QVFlying::Init(float displacement, float duration, RangeF delay) {
  displacementY = displacement;
  animationDuration = duration;
  animationDelayRange = delay;
}

void QVFlying::StartFlying() {
  SetEnabled(true);
  StopRoutine(m_loop);
  m_loop = StartRoutine(FlyingLoop());
}

void QVFlying::StopFlying() {
  SetEnabled(false);
  StopRoutine(m_loop);
  m_loop = {};
  // FlyingLoop has finished once it has started the tween, so stopping the routine alone would
  // leave the object bobbing.
  ObjectTween::Stop(gameObject(), kFlyingTween);
}

platform::Routine QVFlying::FlyingLoop() {
  // The random delay puts dragons spawned together out of step with each other.
  co_await platform::WaitForSeconds{animationDelayRange.Random()};
  if (!enabled()) co_return;
  // One endless back-and-forth; it runs until the object goes.
  ObjectTween::MoveBy(gameObject(), kFlyingTween, animationDuration, 0.0f, displacementY,
                      ObjectTween::LoopType::PingPong);
}

// ---------------------------------------------------------------------------------------------
// The decorative dragon

platform::GameObject* SpawnHeadlessDragon(std::string_view prefabName, const platform::Vector3& position,
                                          platform::Transform* parent, QVWanderer::DestinationFunction getDestination,
                                          int zoneId) {
  const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(prefabName);
  // A mapped template whose bundle is not loaded comes back empty too.
  if (!prefab) return nullptr;
  platform::GameObject* instance = PrefabDB::Instantiate(prefabName);
  if (instance == nullptr) return nullptr;

  // Both objects are looked up before the drawn object is destroyed below, because they are
  // reached through it. Without a drawn object the instance itself plays both parts.
  DrawnObject* drawn = instance->GetComponentInChildren<DrawnObject>();
  platform::GameObject* movingRoot = drawn != nullptr ? &drawn->RootObject() : instance;
  platform::GameObject* bobbing = drawn != nullptr ? &drawn->gameObject() : instance;
  // The position is set first and the parent then attached with the world position kept, so the
  // given position holds in world space whatever the parent's own transform is.
  movingRoot->transform().SetPosition(position);
  if (parent != nullptr) movingRoot->transform().SetParent(parent, platform::Transform::Keep::WorldPosition);

  if (drawn != nullptr) drawn->DestroyComponent();
  // The sweep covers inactive children too, and must come before the new components are added:
  // they are not engine parts, so it would destroy them as well. Drawn objects are passed over,
  // the one found above having been destroyed already.
  for (platform::Component* component : movingRoot->GetComponentsInChildren<platform::Component>(platform::IncludeInactive::Yes)) {
    if (component == drawn || dynamic_cast<DrawnObject*>(component) != nullptr || IsEngineComponent(*component)) continue;
    instance->engine().Destroy(component);
  }

  float speed = kDefaultSpeed;
  // Both the dictionary entry and the pointer in it may be missing; either way the default speed
  // stays.
  if (const auto* found = MatchObjectDefinition::Definitions.Find(std::string(prefabName)); found && *found)
    if (const MonsterDefinition* definition = (*found)->AsMonsterDef()) speed = definition->WalkSpeed();

  auto* wanderer = movingRoot->AddComponent<QVWanderer>();
  // Init comes before the start because the loop draws its first pause from the idle range given
  // here.
  wanderer->Init(speed, kSpeedFactor, kIdleTime, std::move(getDestination), zoneId);
  wanderer->StartWandering();
  auto* flying = bobbing->AddComponent<QVFlying>();
  flying->Init(kBobHeight, kBobDuration, kBobDelay);
  flying->StartFlying();
  bobbing->AddComponent<QVRotator>();
  return movingRoot;
}

}  // namespace ashvale
