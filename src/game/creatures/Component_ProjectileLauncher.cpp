/*
 * Runs a creature's gun as a small state machine, one step per frame. A first target takes it from
 * Off to a chambered round, the shot delay leads to firing, and firing leads either to the next
 * round of a burst or to reloading. The target list drives it: callers only add or remove targets,
 * and an emptied list goes through CheckForNoTargets, the one place that switches the gun off.
 * Visual one-off shots bypass the states altogether.
 */
#include "game/creatures/Component_ProjectileLauncher.h"

#include <algorithm>
#include <utility>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/ObjectAnim.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "game/creatures/Component_Projectile.h"
#include "game/creatures/ProjectileDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void Component_ProjectileLauncher::Init(DrawnObject& drawnObject) {
  m_owner = platform::Handle<DrawnObject>(&drawnObject);
  const MatchObjectDefinition* definition = drawnObject.Definition();
  // A null projectile definition disables the component: Update and the one-off shot both return
  // at once.
  m_projectileDef = definition != nullptr ? definition->ProjectileDef_BasicAttack : nullptr;
  if (!m_projectileDef) return;
  m_shotTimer = Timer(m_projectileDef->SecondsToFireRange());
  m_reloadTimer = Timer(m_projectileDef->SecondsToReload());
  if (m_projectileDef->HasMultishot()) {
    m_multiBulletTimer = Timer(m_projectileDef->MultishotDelay);
    // Counts the rounds left in the burst, including the one in the chamber.
    m_rapidFireBulletsLeft = m_projectileDef->BulletsPerShot;
  }
}

void Component_ProjectileLauncher::StartShootingAt(DrawnObject& target) {
  // Duplicates are refused, so each live target has a single entry in the random pick. The state
  // is untouched; the next unpaused Update chambers the round.
  for (const auto& handle : m_targets)
    if (handle.Get() == &target) return;
  m_targets.emplace_back(&target);
}

void Component_ProjectileLauncher::StopShootingAt(DrawnObject& target) {
  std::erase_if(m_targets, [&target](const auto& handle) { return handle.Get() == &target; });
  CheckForNoTargets();
}

void Component_ProjectileLauncher::StopShooting() {
  m_targets.clear();
  CheckForNoTargets();
}

void Component_ProjectileLauncher::CheckForNoTargets() {
  if (!m_targets.empty()) return;
  m_state = ProjectileLauncherStateID::Off;
  // Reaches only a round still in the chamber, since FireChamberedShot clears the handle before
  // the projectile flies.
  if (DrawnObject* chambered = m_chamberedShot.Get()) chambered->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
  m_chamberedShot = {};
}

void Component_ProjectileLauncher::Update() {
  if (!m_projectileDef || BoardContextOf(*this).Services().IsSimulationPaused()) return;
  // Targets destroyed since the last frame are let go at once: a launcher whose last target went
  // turns off rather than holding its chambered projectile until the next pick.
  if (!m_targets.empty() &&
      std::erase_if(m_targets, [](const auto& handle) { return handle.Get() == nullptr; }) > 0)
    CheckForNoTargets();
  const float dt = static_cast<float>(engine().clock().deltaTime());
  switch (m_state) {
    case ProjectileLauncherStateID::Off:
      // Chambers without waiting for the reload timer, even if the gun was switched off in the
      // middle of a reload.
      if (!m_targets.empty()) TryChamberARound();
      return;
    case ProjectileLauncherStateID::Reloading:
      m_reloadTimer.Update(dt);
      if (m_reloadTimer.Going()) return;
      TryChamberARound();
      if (m_state == ProjectileLauncherStateID::Reloading) m_state = ProjectileLauncherStateID::RoundChambered;
      if (m_projectileDef->HasMultishot()) {
        m_inMiddleOfMultiShot = false;
        m_rapidFireBulletsLeft = m_projectileDef->BulletsPerShot;
      }
      return;
    case ProjectileLauncherStateID::RoundChambered: {
      KeepChamberedAtLauncher();
      // The first round of a burst waits for the shot delay, later ones for the multishot delay.
      // With BulletsPerShot 3 the counter reads 3, 2, 1 at the three shots: the first two lower it
      // and chamber again, the third finds 1 and starts the reload.
      Timer& delay = m_inMiddleOfMultiShot && m_multiBulletTimer ? *m_multiBulletTimer : m_shotTimer;
      delay.Update(dt);
      if (delay.Going()) return;
      FireChamberedShot();
      // Dropping a lost last target turns the gun off inside the call; going on would overwrite
      // Off with Reloading.
      if (m_state == ProjectileLauncherStateID::Off) return;
      if (m_projectileDef->HasMultishot() && m_rapidFireBulletsLeft > 1) {
        --m_rapidFireBulletsLeft;
        m_inMiddleOfMultiShot = true;
        TryChamberARound();
        if (m_multiBulletTimer) m_multiBulletTimer->Reset();
      } else {
        m_state = ProjectileLauncherStateID::Reloading;
        m_reloadTimer.Reset();
        // Reset together with the reload so that the next round waits its full shot delay.
        m_shotTimer.Reset();
      }
      return;
    }
  }
}

void Component_ProjectileLauncher::KeepChamberedAtLauncher() {
  DrawnObject* chambered = m_chamberedShot.Get();
  if (chambered == nullptr) return;
  platform::Transform& root = chambered->RootObject().transform();
  const platform::Vector3 world = root.position();
  // A root at exactly x 0, y 0 in the world is left where it is. Otherwise only x and y are pulled
  // back to the launcher: local (0.3, -0.1, -2) becomes (0, 0, -2).
  if (world.x == 0.0f && world.y == 0.0f) return;
  const platform::Vector3 local = root.localPosition();
  root.SetLocalPosition({0.0f, 0.0f, local.z});
}

void Component_ProjectileLauncher::TryChamberARound() {
  // A round still in the chamber is reused, for instance when the picked target turned out to be
  // gone and nothing was fired.
  if (m_chamberedShot.Get() != nullptr) {
    m_state = ProjectileLauncherStateID::RoundChambered;
    return;
  }
  DrawnObject* created = DrawnObject::Create(BoardSiteOf(*this), m_projectileDef->PrefabName, ItemSource::Untracked);
  if (created == nullptr) {
    // A projectile that cannot be made would be tried again every frame.
    m_targets.clear();
    CheckForNoTargets();
    return;
  }
  auto* projectile = created->gameObject().GetComponent<Component_Projectile>();
  if (projectile == nullptr) {
    // Destroyed by hand because m_chamberedShot doesn't hold it yet, so CheckForNoTargets would
    // not reach it.
    created->DestroyDrawnObject_Immediate(DeathReasonID::PurposeFulfilled);
    m_targets.clear();
    CheckForNoTargets();
    return;
  }
  m_chamberedShot = platform::Handle<DrawnObject>(created);
  // Must come before Chambered, which plays nothing without a definition.
  projectile->Init(m_projectileDef);
  platform::Transform& root = created->RootObject().transform();
  root.SetParent(&transform(), platform::Transform::Keep::LocalPosition);
  root.SetLocalPosition({0.0f, 0.0f, 0.0f});
  m_state = ProjectileLauncherStateID::RoundChambered;
  projectile->Chambered();
}

void Component_ProjectileLauncher::FireChamberedShot() {
  if (m_targets.empty()) return;
  const std::size_t index =
      static_cast<std::size_t>(Globals::RandomInt(0, static_cast<std::int32_t>(m_targets.size()) - 1));
  DrawnObject* target = m_targets[index].Get();
  // The lost target is removed and the round stays chambered; no other target is picked in this
  // call.
  if (target == nullptr || !target->Verify()) {
    m_targets.erase(m_targets.begin() + static_cast<std::ptrdiff_t>(index));
    CheckForNoTargets();
    return;
  }
  DrawnObject* shot = m_chamberedShot.Get();
  // Let go before the launch, so that turning the gun off later can't destroy a projectile in
  // flight.
  m_chamberedShot = {};
  if (shot == nullptr) return;
  // Detached at its world position: ShootAt reads that position as the start of the flight, and
  // the launcher's movement no longer carries the projectile along.
  shot->RootObject().transform().SetParent(nullptr, platform::Transform::Keep::WorldPosition);
  if (auto* projectile = shot->gameObject().GetComponent<Component_Projectile>()) {
    ++m_shotsFired;
    projectile->ShootAt(target);
    if (DrawnObject* owner = m_owner.Get()) ObjectAnim::PlayBeingFiredProjectile(*owner, *target);
  }
}

void Component_ProjectileLauncher::ShootOneOffDummyProjectile(platform::GameObject* target,
                                                              std::function<void()> onHitCallback) {
  // Returning here or on a failed creation means the callback never runs.
  if (!m_projectileDef) return;
  DrawnObject* created = DrawnObject::Create(BoardSiteOf(*this), m_projectileDef->PrefabName, ItemSource::Untracked);
  if (created == nullptr) return;
  // Any Component_Projectile already on the prefab stays idle, as it is never given a target; the
  // dummy component does the flying.
  auto* dummy = created->gameObject().AddComponent<Component_ProjectileDummy>();
  platform::GameObject& root = created->RootObject();
  root.transform().SetParent(&transform(), platform::Transform::Keep::LocalPosition);
  root.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  std::vector<platform::Transform*> pending{&root.transform()};
  // Walks the whole hierarchy with an explicit stack, so every child is put on the launcher's
  // layer and not just the root.
  while (!pending.empty()) {
    platform::Transform* next = pending.back();
    pending.pop_back();
    next->gameObject().SetLayer(gameObject().layer());
    for (int i = 0; i < next->childCount(); ++i) pending.push_back(next->GetChild(i));
  }
  root.transform().SetLocalScale({3.0f, 3.0f, 3.0f});
  dummy->Init(m_projectileDef);
  // A null target is handled inside this call, which destroys the new object at once.
  dummy->FireOneOffAtTarget(target, std::move(onHitCallback));
}

}  // namespace ashvale
