/*
 * Carries a shot from launch to arrival in two variants: one damages a board object, the other
 * only shows the flight and calls back. Both need Init first, since a launch without a definition
 * destroys the shot. Launching adds a burst component that does the steering, and Update then
 * polls it for arrival. The flag m_targetSet separates waiting from flying: it is raised once the
 * burst is in place and dropped before the shot is destroyed.
 */
#include "game/creatures/Component_Projectile.h"

#include <utility>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/Component_BurstToTarget.h"
#include "board/DrawnObject.h"
#include "board/ObjectAnim.h"
#include "game/creatures/ProjectileDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// Both Update methods ask this first, so a paused board also stops the lifetime count.
bool Paused(const platform::Component& component) {
  return BoardContextOf(component).Services().IsSimulationPaused();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Component_Projectile

void Component_Projectile::Init(std::shared_ptr<const ProjectileDefinition> definition) {
  m_owner = gameObject().GetComponent<DrawnObject>();
  m_projectileDef = std::move(definition);
}

void Component_Projectile::Chambered() {
  if (!m_projectileDef) return;
  const platform::Vector3 at = transform().position();
  ProjectileDefinition::PlayAt(m_projectileDef->SFX_Bundle_Chamber(), &gameObject(), at.x, at.y);
  ProjectileDefinition::LoopOn(m_projectileDef->SFX_Bundle_InChamberLoop(), gameObject());
}

void Component_Projectile::ShootAt(DrawnObject* target) {
  DrawnObject* owner = m_owner.Get();
  // The owner is needed as well, because its root gives the burst its starting point. A refused
  // shot is destroyed rather than left idle: the launcher has already cleared its own handle to
  // it.
  if (target == nullptr || !target->Verify() || owner == nullptr || !m_projectileDef) {
    Kill();
    return;
  }
  m_target = platform::Handle<DrawnObject>(target);
  auto* burst = gameObject().AddComponent<Component_BurstToTarget>();
  burst->Init(&target->RootObject(), owner->RootObject().transform().position(), k_kickMin, k_kickMax, k_acceleration,
              m_projectileDef->MoveSpeed);
  m_burstComponent = burst;
  m_targetSet = true;
  owner->ForceUpdateZ = true;
  const platform::Vector2 at = target->Position2D();
  ProjectileDefinition::PlayAt(m_projectileDef->SFX_Bundle_Shoot(), &target->gameObject(), at.x, at.y);
}

void Component_Projectile::Update() {
  // A chambered projectile stops here, so its lifetime starts to run only after ShootAt.
  if (Paused(*this) || !m_targetSet) return;
  DrawnObject* target = m_target.Get();
  if (target == nullptr || !target->Verify()) {
    Kill();
    return;
  }
  m_maxLifetime.Update(static_cast<float>(engine().clock().deltaTime()));
  // Tested before arrival: a projectile that reaches its target on the very frame the time runs
  // out disappears without doing damage.
  if (m_maxLifetime.Done()) {
    Kill();
    return;
  }
  const Component_BurstToTarget* burst = m_burstComponent.Get();
  // With the burst component gone, the projectile simply waits for its lifetime to end.
  if (burst != nullptr && burst->ReachedTarget()) HitTarget(*target);
}

void Component_Projectile::HitTarget(DrawnObject& target) {
  // The target may die of this hit: everything that needs it comes first.
  const platform::Vector3 at = target.DrawnObjectPosition();
  if (m_projectileDef && !m_projectileDef->HitParticleEffectPrefabName.empty())
    BoardPrefabs::CreateFromPrefabAt(m_projectileDef->HitParticleEffectPrefabName, at);
  ObjectAnim::PlayObjectHitByProjectile(target);
  const float damage = m_projectileDef ? m_projectileDef->DamagePerHit : 0.0f;
  if (m_projectileDef) ProjectileDefinition::PlayAt(m_projectileDef->SFX_Bundle_HitTarget(), nullptr, at.x, at.y);
  m_targetSet = false;
  // The target reference must not be used after this call; Kill touches only the projectile's own
  // object.
  target.DoDamage(damage);
  Kill();
}

void Component_Projectile::Kill() {
  m_targetSet = false;
  if (DrawnObject* owner = m_owner.Get()) {
    // An owner that is already dying is left to finish, so a repeated Kill adds nothing. The bare
    // scene object is destroyed only when there is no owner.
    if (!owner->IsDying()) owner->DestroyDrawnObject(DeathReasonID::ReachedTarget);
    return;
  }
  gameObject().engine().Destroy(&gameObject());
}

// ---------------------------------------------------------------------------------------------
// Component_ProjectileDummy

void Component_ProjectileDummy::Init(std::shared_ptr<const ProjectileDefinition> definition) {
  m_owner = gameObject().GetComponent<DrawnObject>();
  m_projectileDef = std::move(definition);
}

void Component_ProjectileDummy::FireOneOffAtTarget(platform::GameObject* target, std::function<void()> onHitTarget) {
  // The callback is dropped here without running, as it also is when the target goes or the time
  // runs out in flight. Callers can't count on it for every shot.
  if (target == nullptr || !m_projectileDef) {
    DestroyNow();
    return;
  }
  m_target = platform::Handle<platform::GameObject>(target);
  _onHitTarget = std::move(onHitTarget);
  auto* burst = gameObject().AddComponent<Component_BurstToTarget>();
  const DrawnObject* owner = m_owner.Get();
  // An owner is optional for this variant; without one the flight starts at the component's own
  // position.
  const platform::Vector3 start = owner != nullptr ? owner->RootObject().transform().position() : transform().position();
  burst->Init(target, start, Component_Projectile::k_kickMin, Component_Projectile::k_kickMax,
              Component_Projectile::k_acceleration, 0.5f * m_projectileDef->MoveSpeed);
  m_burstComponent = burst;
  m_targetSet = true;
  if (DrawnObject* drawn = m_owner.Get()) drawn->ForceUpdateZ = true;
}

void Component_ProjectileDummy::Update() {
  if (Paused(*this) || !m_targetSet) return;
  platform::GameObject* target = m_target.Get();
  m_maxLifetime.Update(static_cast<float>(engine().clock().deltaTime()));
  if (target == nullptr || m_maxLifetime.Done()) {
    DestroyNow();
    return;
  }
  const Component_BurstToTarget* burst = m_burstComponent.Get();
  if (burst == nullptr || !burst->ReachedTarget()) return;
  if (m_projectileDef && !m_projectileDef->HitParticleEffectPrefabName.empty()) {
    if (platform::GameObject* effect = BoardPrefabs::CreateFromPrefabAt(m_projectileDef->HitParticleEffectPrefabName,
                                                                         target->transform().position()))
      effect->SetLayer(gameObject().layer());
  }
  m_targetSet = false;
  // The callback runs before the destruction because it is a member of this component. The flag is
  // already down, so an arrival is not handled twice.
  if (_onHitTarget) _onHitTarget();
  DestroyNow();
}

void Component_ProjectileDummy::DestroyNow() {
  m_targetSet = false;
  if (DrawnObject* owner = m_owner.Get()) {
    owner->DestroyDrawnObject_Immediate(DeathReasonID::ReachedTarget);
    return;
  }
  gameObject().engine().Destroy(&gameObject());
}

}  // namespace ashvale
