/*
 * Registers each effect in a static list of its kind when it is enabled, and destroys effects once
 * that list outgrows K_REMOVE_AT_COUNT. Lists and limit flags are shared by all instances, so they
 * carry over until SceneChangeCleanup resets them together. Both particle kinds go through
 * RegisterObject, while orb animations follow the same steps in OnEnable with component handles.
 */
#include "board/CriticalMassRemoval.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

std::vector<platform::Handle<platform::GameObject>>& CriticalMassRemoval::MiscParticles() {
  static std::vector<platform::Handle<platform::GameObject>> s_list;
  return s_list;
}

std::vector<platform::Handle<platform::GameObject>>& CriticalMassRemoval::ChestParticles() {
  static std::vector<platform::Handle<platform::GameObject>> s_list;
  return s_list;
}

std::vector<platform::Handle<platform::Component>>& CriticalMassRemoval::OrbFloatingAnims() {
  static std::vector<platform::Handle<platform::Component>> s_list;
  return s_list;
}

void CriticalMassRemoval::SceneChangeCleanup() {
  MiscParticles().clear();
  ChestParticles().clear();
  OrbFloatingAnims().clear();
  m_miscParticleLimitHit = false;
  m_chestParticleLimitHit = false;
  m_orbAnimLimitHit = false;
}

void CriticalMassRemoval::RegisterObject(std::vector<platform::Handle<platform::GameObject>>& list, bool& limitHit,
                                         bool removeAllAtLimit) {
  platform::GameObject* object = m_objectToRemoveForOptimization.Get();
  // With nothing to remove, only this component goes; its scene object stays.
  if (object == nullptr) {
    engine().Destroy(this);
    return;
  }
  // Tested before the list is touched, so a list stops growing once its limit is hit.
  if (limitHit) {
    engine().Destroy(object);
    return;
  }
  list.emplace_back(object);
  if (!removeAllAtLimit) {
    // Chest particles: those up stay; only later ones are turned away.
    if (static_cast<int>(list.size()) > K_REMOVE_AT_COUNT) limitHit = true;
    return;
  }
  if (static_cast<int>(list.size()) > K_REMOVE_AT_COUNT) {
    limitHit = true;
    for (const auto& handle : list) {
      // The newcomer is already in the list and goes with the rest. Handles whose object is gone
      // give null and are skipped.
      if (platform::GameObject* registered = handle.Get()) engine().Destroy(registered);
    }
    list.clear();
  }
}

void CriticalMassRemoval::OnEnable() {
  switch (m_removalType) {
    case MassRemovalTypeID::UNSET:
      return;
    case MassRemovalTypeID::ChestParticles:
      RegisterObject(ChestParticles(), m_chestParticleLimitHit, false);
      return;
    case MassRemovalTypeID::MiscParticles:
      RegisterObject(MiscParticles(), m_miscParticleLimitHit, true);
      return;
    case MassRemovalTypeID::OrbFloatingAnim: {
      platform::Component* animation = m_componentToRemoveForOptimization.Get();
      if (animation == nullptr) {
        engine().Destroy(this);
        return;
      }
      if (m_orbAnimLimitHit) {
        // Destroys the animation component alone, so the orb it sits on remains.
        engine().Destroy(animation);
        return;
      }
      auto& list = OrbFloatingAnims();
      list.emplace_back(animation);
      if (static_cast<int>(list.size()) > K_REMOVE_AT_COUNT) {
        m_orbAnimLimitHit = true;
        for (const auto& handle : list) {
          if (platform::Component* registered = handle.Get()) engine().Destroy(registered);
        }
        list.clear();
      }
      return;
    }
  }
}

}  // namespace ashvale
