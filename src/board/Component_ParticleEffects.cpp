/*
 * Three components that manage particle effects by polling or by a single setup pass. One destroys
 * its game object when its particles have finished, its time runs out or it sits under a UI root;
 * one stops a particle system when the board object it belongs to dies; one applies a sorting
 * layer and order to particle renderers. Clones copy the settings but not the runtime state, which
 * each copy gathers in its own Start.
 */
#include "board/Component_ParticleEffects.h"

#include <algorithm>

#include "board/DrawnObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {

// ---------------------------------------------------------------------------------------------
// Component_ParticleAutoKill

std::unique_ptr<platform::Component> Component_ParticleAutoKill::CloneComponent() const {
  auto copy = std::make_unique<Component_ParticleAutoKill>();
  copy->m_useTimeout = m_useTimeout;
  copy->m_timeToLive = m_timeToLive;
  copy->m_RemoveImmediatelyInUI = m_RemoveImmediatelyInUI;
  return copy;
}

// The systems are collected once, inactive ones included; any added below this object later do not
// keep it alive.
void Component_ParticleAutoKill::Start() {
  for (platform::ParticleSystem* system :
       gameObject().GetComponentsInChildren<platform::ParticleSystem>(platform::IncludeInactive::Yes))
    m_particleSystems.emplace_back(system);
}

void Component_ParticleAutoKill::Update() {
  if (gameObject().IsDestroyPending()) return;
  // The UI check happens once, on the first update, so the object must already be under its final
  // root by then.
  if (m_RemoveImmediatelyInUI && !m_checkedForInUIYet) {
    m_checkedForInUIYet = true;
    if (transform().root().gameObject().GetComponent<platform::UIRoot>()) {
      engine().Destroy(&gameObject());
      return;
    }
  }
  // Destroyed systems count as finished, and an empty list gives false, so an object without
  // particle systems is destroyed on its first update.
  const bool anyAlive = std::any_of(m_particleSystems.begin(), m_particleSystems.end(),
                                    [](const auto& system) { return system && system->IsAlive(); });
  if (!anyAlive) {
    engine().Destroy(&gameObject());
    return;
  }
  if (!m_useTimeout) return;
  // The time is tested before it is reduced, so removal comes one update after it drops below
  // zero. With 0.5 left and steps of 0.25 it reads 0.25, 0, then -0.25, and the fourth update
  // destroys the object.
  if (m_timeToLive < 0.0f) {
    engine().Destroy(&gameObject());
  } else {
    m_timeToLive -= engine().clock().deltaTime();
  }
}

// ---------------------------------------------------------------------------------------------
// Component_ParticleStopDeath

std::unique_ptr<platform::Component> Component_ParticleStopDeath::CloneComponent() const {
  return std::make_unique<Component_ParticleStopDeath>();
}

void Component_ParticleStopDeath::Start() {
  // The search starts at the root and goes down, so the board object may be a sibling branch and
  // not only a parent.
  owner = transform().root().gameObject().GetComponentInChildren<DrawnObject>(platform::IncludeInactive::Yes);
}

void Component_ParticleStopDeath::Update() {
  if (m_stopped) return;
  const DrawnObject* live = owner.Get();
  // A missing owner is treated like a dead one: if Start found none, the particles stop on the
  // first update.
  if (live && !live->IsDestroyPending() && !live->IsDying()) return;
  if (auto* system = gameObject().GetComponent<platform::ParticleSystem>()) system->Stop();
  m_stopped = true;
  // Stopping happens once, so the component gives up its ticks afterwards.
  SetTicks(platform::Ticks::None);
}

// ---------------------------------------------------------------------------------------------
// Component_ParticleSortingLayer

std::unique_ptr<platform::Component> Component_ParticleSortingLayer::CloneComponent() const {
  auto copy = std::make_unique<Component_ParticleSortingLayer>();
  copy->m_sortingLayerName = m_sortingLayerName;
  copy->m_orderInLayer = m_orderInLayer;
  return copy;
}

void Component_ParticleSortingLayer::Start() {
  for (platform::ParticleSystem* system :
       gameObject().GetComponentsInChildren<platform::ParticleSystem>(platform::IncludeInactive::Yes)) {
    // Systems without a renderer on their own game object are skipped.
    if (auto* renderer = system->gameObject().GetComponent<platform::Renderer>()) {
      renderer->SetSortingLayerName(m_sortingLayerName);
      renderer->SetSortingOrder(m_orderInLayer);
    }
  }
}

}  // namespace ashvale
