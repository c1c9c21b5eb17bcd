#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// Keeps the number of costly effects of a scene in check. Each effect template that takes part
// carries one, naming what to remove: chest particles stop being made once 15 are up (those up
// stay); other particles and the floating animation of loot orbs are all removed once a 16th is
// registered, and every later one is removed at once. The limits hold until the next scene change.
class CriticalMassRemoval : public platform::Component {
 public:
  enum class MassRemovalTypeID { UNSET = 0, MiscParticles = 1, ChestParticles = 2, OrbFloatingAnim = 3 };
  static constexpr int K_REMOVE_AT_COUNT = 15;

  CriticalMassRemoval() : Component(platform::Ticks::None) {}

  // Template fields.
  platform::Handle<platform::Component> m_componentToRemoveForOptimization;
  platform::Handle<platform::GameObject> m_objectToRemoveForOptimization;
  MassRemovalTypeID m_removalType = MassRemovalTypeID::UNSET;

  // Empties the lists and clears the limits (the game's scene change).
  static void SceneChangeCleanup();

  static std::vector<platform::Handle<platform::GameObject>>& MiscParticles();
  static std::vector<platform::Handle<platform::GameObject>>& ChestParticles();
  static std::vector<platform::Handle<platform::Component>>& OrbFloatingAnims();
  static bool MiscParticleLimitHit() { return m_miscParticleLimitHit; }
  static bool ChestParticleLimitHit() { return m_chestParticleLimitHit; }
  static bool OrbAnimLimitHit() { return m_orbAnimLimitHit; }

 protected:
  void OnEnable() override;

 private:
  void RegisterObject(std::vector<platform::Handle<platform::GameObject>>& list, bool& limitHit, bool removeAllAtLimit);

  static inline bool m_miscParticleLimitHit = false;
  static inline bool m_chestParticleLimitHit = false;
  static inline bool m_orbAnimLimitHit = false;
};

}  // namespace ashvale
