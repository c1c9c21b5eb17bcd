#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Cell;
class Component_BurstToTarget;
class DrawnObject;

// A life particle: a board object that flies (its burst flight) to a dead cell that still needs
// healing, or to an enemy, and heals the cell or hurts the enemy by its strength. A particle that
// finds nothing to aim at dies at once and pays its strength as points.
class Component_LifeParticle : public platform::Component {
 public:
  // The nearest dead cells a particle chooses among.
  static constexpr std::int32_t k_targetsToChooseFrom = 3;
  // An enemy is met within this distance of the particle.
  static constexpr float k_enemyHitDistance = 0.5f;
  static constexpr const char* k_hitEnemyEffect = "ParticleRoot_LifeParticleHitEnemy";

  Component_LifeParticle() : Component(platform::Ticks::Update) {}

  // Aims at a living enemy or at a cell whose dead land still needs healing.
  bool HasValidTarget() const;
  // The scene object aimed at, or none.
  platform::GameObject* GetTargetObject() const;
  Cell* TargetTile() const { return m_targetTile.Get(); }
  DrawnObject* TargetEnemy() const { return m_targetEnemy.Get(); }
  bool Dying() const { return m_die; }

  // The weighted draw among the nearest dead cells: with d the largest of their distances, a cell
  // weighs (d + 1 - its distance) / level², or d + 1 - its distance at a level below 1.
  static float TileWeight(float largestDistance, float distance, std::int32_t deadLevel);

 protected:
  void Start() override;
  void Update() override;

 private:
  // Picks a target (enemy or tile first by a coin flip); with none the particle dies and pays.
  void ChooseTarget();
  bool TryTargetEnemy();
  bool TryTargetTile();
  bool ReachedTarget() const;
  void HitTarget();
  void Die();
  void DropPoints();

  platform::Handle<Cell> m_targetTile;
  platform::Handle<DrawnObject> m_targetEnemy;
  bool m_die = false;
  platform::Handle<DrawnObject> m_drawnObject;
  platform::Handle<Component_BurstToTarget> m_componentBurstToTarget;
};

}  // namespace ashvale
