#pragma once

#include <functional>
#include <memory>

#include "core/Timer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Component_BurstToTarget;
class DrawnObject;
class ProjectileDefinition;

// A fired projectile: a board object that steers to its target (burst, then home in), and on arrival
// plays the hit effect, punches and damages the target, and disappears. It destroys itself when its
// target goes or after 60 s in flight. While chambered it plays the chamber sound and its loop.
class Component_Projectile : public platform::Component {
 public:
  static constexpr float k_maxLifetimeSeconds = 60.0f;
  static constexpr float k_kickMin = -0.2f;
  static constexpr float k_kickMax = 0.2f;
  static constexpr float k_acceleration = 100.0f;

  Component_Projectile() : Component(platform::Ticks::Update) {}

  void Init(std::shared_ptr<const ProjectileDefinition> definition);
  // The chambered step: the chamber sound at the projectile, the in-chamber loop on it.
  void Chambered();
  // Flies at the target; a missing target destroys the projectile at once.
  void ShootAt(DrawnObject* target);

  DrawnObject* Owner() const { return m_owner.Get(); }
  DrawnObject* Target() const { return m_target.Get(); }
  bool TargetSet() const { return m_targetSet; }

 protected:
  void Update() override;

 private:
  void HitTarget(DrawnObject& target);
  void Kill();

  platform::Handle<DrawnObject> m_owner;
  std::shared_ptr<const ProjectileDefinition> m_projectileDef;
  platform::Handle<DrawnObject> m_target;
  bool m_targetSet = false;
  Timer m_maxLifetime{k_maxLifetimeSeconds};
  platform::Handle<Component_BurstToTarget> m_burstComponent;
};

// A visual shot at any scene object: flies at half the projectile's top speed, shows the hit
// effect there and calls back; it deals no damage and plays no shoot or hit sound.
class Component_ProjectileDummy : public platform::Component {
 public:
  Component_ProjectileDummy() : Component(platform::Ticks::Update) {}

  void Init(std::shared_ptr<const ProjectileDefinition> definition);
  void FireOneOffAtTarget(platform::GameObject* target, std::function<void()> onHitTarget);

 protected:
  void Update() override;

 private:
  void DestroyNow();

  platform::Handle<DrawnObject> m_owner;
  std::shared_ptr<const ProjectileDefinition> m_projectileDef;
  platform::Handle<platform::GameObject> m_target;
  bool m_targetSet = false;
  Timer m_maxLifetime{Component_Projectile::k_maxLifetimeSeconds};
  platform::Handle<Component_BurstToTarget> m_burstComponent;
  std::function<void()> _onHitTarget;
};

}  // namespace ashvale
