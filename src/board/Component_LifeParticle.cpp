/*
 * Steers a flying particle to an enemy or a dead cell and applies its strength there on arrival.
 * Start finds the sibling components, picks a target and starts the burst flight. Update then
 * picks again whenever the target stops being valid, and calls HitTarget once the particle has
 * arrived. Both the hit and a failed search end in Die, whose flag stops further updates; the
 * failed search also pays out points.
 */
#include "board/Component_LifeParticle.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardPrefabs.h"
#include "board/BoardSearchTypes.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/Component_BurstToTarget.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DrawnObject.h"
#include "board/ObjectAnim.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

float Distance(const platform::Vector2& a, const platform::Vector2& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// A missing cell, a cell without a death component, and one whose death is destroyed or needs no
// more healing all count as not needing any.
bool TileNeedsHealing(const Cell* cell) {
  const Component_FilledWithDeath* death = cell ? cell->DeathComponent() : nullptr;
  return death && !death->Destroyed() && death->NeedsMoreHealing();
}

bool EnemyValid(const DrawnObject* enemy) { return enemy && !enemy->Killed; }

}  // namespace

// The added 1 keeps the farthest cell drawable, with weight 1 instead of 0. For distances 1, 2 and
// 3 at levels 1, 2 and 0, the weights are 3 / 1 = 3, 2 / 4 = 0.5 and 1. The check on the level
// also prevents a division by zero.
float Component_LifeParticle::TileWeight(float largestDistance, float distance, std::int32_t deadLevel) {
  const float weight = largestDistance + 1.0f - distance;
  if (deadLevel < 1) return weight;
  return weight / static_cast<float>(deadLevel * deadLevel);
}

// ChooseTarget clears both handles and sets at most one, so at most one side of this test can
// hold.
bool Component_LifeParticle::HasValidTarget() const {
  return EnemyValid(m_targetEnemy.Get()) || TileNeedsHealing(m_targetTile.Get());
}

platform::GameObject* Component_LifeParticle::GetTargetObject() const {
  if (DrawnObject* enemy = m_targetEnemy.Get()) return &enemy->Root();
  if (Cell* tile = m_targetTile.Get()) return &tile->gameObject();
  return nullptr;
}

// Without a DrawnObject only this component is removed; without a burst component the whole object
// is destroyed as an error, since nothing could move it.
void Component_LifeParticle::Start() {
  m_drawnObject = gameObject().GetComponent<DrawnObject>();
  m_componentBurstToTarget = gameObject().GetComponent<Component_BurstToTarget>();
  DrawnObject* drawn = m_drawnObject.Get();
  if (!drawn) {
    engine().Destroy(this);
    return;
  }
  Component_BurstToTarget* burst = m_componentBurstToTarget.Get();
  if (!burst) {
    m_die = true;
    drawn->DestroyDrawnObject(DeathReasonID::Error);
    return;
  }
  ChooseTarget();
  // No target was found and the particle is already dying, so the burst is removed before it is
  // ever given a flight.
  if (m_die) {
    engine().Destroy(burst);
    m_componentBurstToTarget.Reset();
    return;
  }
  if (platform::GameObject* target = GetTargetObject()) burst->Init(target, drawn->Root().transform().position());
}

void Component_LifeParticle::ChooseTarget() {
  m_targetEnemy.Reset();
  m_targetTile.Reset();
  const bool enemyFirst = Globals::CoinFlip();
  // Short-circuiting means the second kind is tried only when the first yields nothing, so the
  // coin decides preference, not whether a target is found.
  const bool found = enemyFirst ? (TryTargetEnemy() || TryTargetTile()) : (TryTargetTile() || TryTargetEnemy());
  if (found && HasValidTarget()) {
    if (Component_BurstToTarget* burst = m_componentBurstToTarget.Get())
      if (platform::GameObject* target = GetTargetObject()) burst->SetNewTarget(target);
    return;
  }
  Die();
  DropPoints();
}

bool Component_LifeParticle::TryTargetEnemy() {
  DrawnObject* enemy = BoardContextOf(*this).Services().EnemyWithLeastLife();
  if (!EnemyValid(enemy)) return false;
  m_targetEnemy = enemy;
  return true;
}

bool Component_LifeParticle::TryTargetTile() {
  const Board* board = BoardOf(*this);
  const DrawnObject* drawn = m_drawnObject.Get();
  if (!board || !drawn) return false;
  const platform::Vector3 at3 = drawn->Root().transform().position();
  const platform::Vector2 at{at3.x, at3.y};
  // The search is limited to cells that still need healing, and at most three candidates are
  // wanted.
  const std::optional<std::vector<Cell*>> closest =
      board->GetDeadCellsClosestTo(at, k_targetsToChooseFrom, DeadCellSearchID::NeedsHealing);
  if (!closest || closest->empty()) return false;
  float largest = 0.0f;
  // The largest distance must be known before any weight is computed, hence the separate pass.
  for (const Cell* cell : *closest) largest = std::max(largest, Distance(cell->Center(), at));
  std::vector<float> weights;
  float total = 0.0f;
  for (const Cell* cell : *closest) {
    const Component_FilledWithDeath* death = cell->DeathComponent();
    const float weight = TileWeight(largest, Distance(cell->Center(), at), death ? death->Level() : 0);
    weights.push_back(weight);
    total += weight;
  }
  // The draw walks along the weights laid end to end. With weights 3, 0.5 and 1 the total is 4.5;
  // a draw of 3.2 passes the first cell, leaves 0.2, and falls within the second.
  float draw = Globals::Random(0.0f, total);
  // The last cell is the fallback in case float rounding leaves a remainder above every weight.
  Cell* chosen = closest->back();
  for (std::size_t i = 0; i < closest->size(); ++i) {
    if (draw <= weights[i]) {
      chosen = (*closest)[i];
      break;
    }
    draw -= weights[i];
  }
  if (!TileNeedsHealing(chosen)) return false;
  m_targetTile = chosen;
  return true;
}

void Component_LifeParticle::Update() {
  if (m_die) return;
  DrawnObject* drawn = m_drawnObject.Get();
  if (!drawn) return;
  // The target may have been killed or healed by something else during the flight. Choosing again
  // can also end the particle, hence the second check of m_die.
  if (!HasValidTarget()) {
    ChooseTarget();
    if (m_die) return;
  }
  if (ReachedTarget()) HitTarget();
}

// The burst's own report counts first. Otherwise an enemy is met by distance in the x-y plane,
// ignoring z, and a tile as soon as the particle's position lies inside it.
bool Component_LifeParticle::ReachedTarget() const {
  if (const Component_BurstToTarget* burst = m_componentBurstToTarget.Get(); burst && burst->ReachedTarget())
    return true;
  const DrawnObject* drawn = m_drawnObject.Get();
  if (!drawn) return false;
  const platform::Vector3 at = drawn->Root().transform().position();
  if (const DrawnObject* enemy = m_targetEnemy.Get()) {
    const platform::Vector3 enemyAt = enemy->Root().transform().position();
    return std::hypot(at.x - enemyAt.x, at.y - enemyAt.y) <= k_enemyHitDistance;
  }
  if (const Cell* tile = m_targetTile.Get()) return tile->ContainsPoint(at);
  return false;
}

void Component_LifeParticle::HitTarget() {
  DrawnObject* drawn = m_drawnObject.Get();
  if (!drawn) return;
  BoardServices& services = BoardContextOf(*this).Services();
  services.PlayLifeParticleHitSound(drawn->Root().transform().position());
  const float strength = drawn->Strength();
  if (DrawnObject* enemy = m_targetEnemy.Get()) {
    BoardPrefabs::CreateFromPrefabAt(k_hitEnemyEffect, enemy->Root().transform().position());
    ObjectAnim::PlayObjectHitByProjectile(*enemy);
    static_cast<void>(enemy->DoDamage(strength));
  } else if (Cell* tile = m_targetTile.Get()) {
    if (Component_FilledWithDeath* death = tile->DeathComponent()) {
      const MatchObjectDefinition* definition = drawn->Definition();
      // A particle without a definition heals as an item of level 1.
      death->HitByLifeParticle(strength, definition ? definition->ItemLevel : 1);
    }
  }
  Die();
}

// The flag is set before anything else so that Update does nothing more while the object is still
// dying. If the dying state is refused, the object is destroyed outright.
void Component_LifeParticle::Die() {
  m_die = true;
  DrawnObject* drawn = m_drawnObject.Get();
  if (!drawn) return;
  if (!drawn->TrySetToSetToDying(DeathReasonID::ReachedTarget)) drawn->DestroyDrawnObject(DeathReasonID::ReachedTarget);
}

void Component_LifeParticle::DropPoints() {
  const DrawnObject* drawn = m_drawnObject.Get();
  if (!drawn) return;
  // The fraction is dropped, so a strength of 12.9 pays 12 points.
  const auto points = static_cast<int>(std::trunc(drawn->Strength()));
  BoardServices& services = BoardContextOf(*this).Services();
  services.ShowPointsTextAt(points, drawn->Root().transform().position());
  services.UpdatePointsCount(points, false);
}

}  // namespace ashvale
