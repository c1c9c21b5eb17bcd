#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Timer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class DrawnObject;
class ProjectileDefinition;

enum class ProjectileLauncherStateID : std::int32_t { Off = 0, Reloading = 1, RoundChambered = 2 };

// The gun of a creature whose definition names a basic-attack projectile, on a child of the
// creature's scene object. While it has targets it chambers a projectile, fires it at a random
// target after the shot delay (a burst of several projectiles spaced by the multishot delay when the
// kind has one), then reloads. The last target removed turns it off and destroys the chambered
// projectile; turning off resets no timer.
class Component_ProjectileLauncher : public platform::Component {
 public:
  Component_ProjectileLauncher() : Component(platform::Ticks::Update) {}

  // Binds the launcher to its owner and the owner's basic-attack projectile; the boosted delays are
  // taken now. Nothing without a projectile.
  void Init(DrawnObject& drawnObject);
  void StartShootingAt(DrawnObject& target);
  void StopShootingAt(DrawnObject& target);
  void StopShooting();
  bool HasTargets() const { return !m_targets.empty(); }
  // One visual shot at a scene object (no damage); the callback runs on arrival.
  void ShootOneOffDummyProjectile(platform::GameObject* target, std::function<void()> onHitCallback);

  ProjectileLauncherStateID State() const { return m_state; }
  const std::vector<platform::Handle<DrawnObject>>& Targets() const { return m_targets; }
  DrawnObject* ChamberedShot() const { return m_chamberedShot.Get(); }
  const std::shared_ptr<const ProjectileDefinition>& Definition() const { return m_projectileDef; }
  std::int32_t RapidFireBulletsLeft() const { return m_rapidFireBulletsLeft; }
  const Timer& ShotTimer() const { return m_shotTimer; }
  const Timer& ReloadTimer() const { return m_reloadTimer; }
  // Projectiles fired so far (released toward a target).
  std::int32_t ShotsFired() const { return m_shotsFired; }

 protected:
  void Update() override;

 private:
  void TryChamberARound();
  void FireChamberedShot();
  void CheckForNoTargets();
  void KeepChamberedAtLauncher();

  std::shared_ptr<const ProjectileDefinition> m_projectileDef;
  platform::Handle<DrawnObject> m_owner;
  ProjectileLauncherStateID m_state = ProjectileLauncherStateID::Off;
  std::vector<platform::Handle<DrawnObject>> m_targets;
  Timer m_shotTimer;
  std::optional<Timer> m_multiBulletTimer;
  std::int32_t m_rapidFireBulletsLeft = 0;
  Timer m_reloadTimer;
  platform::Handle<DrawnObject> m_chamberedShot;
  bool m_inMiddleOfMultiShot = false;
  std::int32_t m_shotsFired = 0;
};

}  // namespace ashvale
