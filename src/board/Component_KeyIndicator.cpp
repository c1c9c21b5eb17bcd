/*
 * Switches a key indicator between its looks, spawns its popups and registers the templates for
 * both. The popup templates must be known to the engine before a popup can be made, and the
 * indicator's builder fills the handles that the switching methods use. Those methods skip an
 * empty handle, so an indicator lacking one part still updates the rest.
 */
#include "board/Component_KeyIndicator.h"

#include <memory>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void Component_KeyIndicator::MakeDead() {
  if (platform::SpriteRenderer* sprite = spriteRenderer.Get()) sprite->SetColor(deadColor);
  // In the template the particles sit on a child object of their own, so switching it off leaves
  // the sprite and the hit box active.
  if (platform::ParticleSystem* particles = particleSystem.Get()) particles->gameObject().SetActive(false);
}

void Component_KeyIndicator::MakeAlive() {
  if (platform::SpriteRenderer* sprite = spriteRenderer.Get()) sprite->SetColor(aliveColor);
  if (platform::ParticleSystem* particles = particleSystem.Get()) particles->gameObject().SetActive(true);
}

void Component_KeyIndicator::ValidUnlockPending() {
  if (platform::GameObject* pending = pendingUnlockParticles.Get()) pending->SetActive(true);
}

void Component_KeyIndicator::ValidUnlockPending_Ended() {
  if (platform::GameObject* pending = pendingUnlockParticles.Get()) pending->SetActive(false);
}

platform::GameObject* Component_KeyIndicator::ShowInfoPopup() {
  platform::Vector3 at = transform().position();
  at.y += k_infoPopupHeight;
  return ShowPopup(k_infoPopupTemplate, at);
}

platform::GameObject* Component_KeyIndicator::ShowDeadInfoPopup() {
  return ShowPopup(k_deadInfoPopupTemplate, transform().position());
}

// Returns null when the popup cannot be made. Without a board the popup is still scaled, placed
// and returned, just not parented.
platform::GameObject* Component_KeyIndicator::ShowPopup(const char* templateName, const platform::Vector3& at) {
  platform::GameObject* popup = BoardPrefabs::CreateFromPrefab(templateName);
  if (!popup) return nullptr;
  if (Board* board = Board::TryGetInstance())
    popup->transform().SetParent(&board->InWorldUIRoot().transform(), platform::Transform::Keep::LocalPosition);
  // Under an unscaled parent, 1/240 makes a widget 240 pixels wide span one world unit.
  popup->transform().SetLocalScale({k_NGUItoWorldScale, k_NGUItoWorldScale, 1.0f});
  // The position is set after parenting: SetParent keeps the local position, so a world position
  // set earlier would shift with the new parent's transform.
  popup->transform().SetPosition(at);
  return popup;
}

std::unique_ptr<platform::Component> Component_KeyIndicator::CloneComponent() const {
  auto copy = std::make_unique<Component_KeyIndicator>();
  // Only the colours carry over. The copy's handles start empty, so it cannot tint or switch the
  // source's parts, and its switching methods do nothing until the handles are set.
  copy->aliveColor = aliveColor;
  copy->deadColor = deadColor;
  return copy;
}

void Component_KeyIndicator::RegisterTemplatesFor(platform::Engine& engine) {
  if (!engine.HasTemplate(k_templateName)) {
    engine.RegisterTemplate(k_templateName, [](platform::GameObject& go) {
      // The indicator floats off the grid above the key: a touch finds it by a box the size of its
      // icon (in world units), small enough to leave most of the cell under it to its own object.
      go.AddComponent<platform::BoxCollider2D>()->SetSize(k_hitBoxSize);
      auto* drawn = go.AddComponent<DrawnObject>();
      // The definition is looked up when the builder runs, not at registration, so the scene
      // context must be usable by then. If none is found, the drawn object is left without one.
      if (auto definition = Board::SceneContext().Definitions()[k_templateName]) drawn->SetDefinition(definition);
      auto* indicator = go.AddComponent<Component_KeyIndicator>();
      indicator->spriteRenderer = go.AddComponent<platform::SpriteRenderer>();
      platform::GameObject* particles = go.engine().CreateGameObject("Particles", &go.transform());
      indicator->particleSystem = particles->AddComponent<platform::ParticleSystem>();
      platform::GameObject* pending = go.engine().CreateGameObject("PendingUnlock", &go.transform());
      pending->AddComponent<platform::ParticleSystem>();
      // Starts hidden until ValidUnlockPending switches it on.
      pending->SetActive(false);
      indicator->pendingUnlockParticles = pending;
    });
  }
  // The popups get empty builders, which add nothing to the object; ShowPopup then parents, scales
  // and places it.
  for (const char* popup : {k_infoPopupTemplate, k_deadInfoPopupTemplate})
    if (!engine.HasTemplate(popup)) engine.RegisterTemplate(popup, [](platform::GameObject&) {});
}

}  // namespace ashvale
