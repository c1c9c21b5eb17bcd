/*
 * Flashes an object by adding a component to it that lives for one flash. The static entry points
 * work out a start tint and the object's own tint, and Flash attaches the component and calls
 * Init. Init moves the sprites to a private copy of the HSV material, Update blends that copy back
 * to the object's own tint, and OnDestroy returns the former material.
 */
#include "game/effects/Flasher.h"

#include "board/DrawnObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {

void Flasher::FlashWhite(DrawnObject* drawnObject) {
  if (drawnObject != nullptr) FlashWhite(&drawnObject->Root());
}

void Flasher::FlashWhite(platform::GameObject* gameObject) {
  // A running flash blocks a new one, which would otherwise save the flash's material as the one
  // to restore.
  if (gameObject == nullptr || IsFlashing(gameObject)) return;
  const std::optional<HSV> current = HSV::ExtractFrom(gameObject);
  if (!current) return;
  // Hue and saturation stay; only the value starts at V_WHITE and falls back.
  Flash(gameObject, HSV(current->H, current->S, HSV::V_WHITE), *current, k_FLASH_FAST);
}

void Flasher::NudgeHue(DrawnObject* drawnObject, bool flashAlso) {
  if (drawnObject != nullptr) NudgeHue(&drawnObject->gameObject(), flashAlso);
}

void Flasher::NudgeHue(platform::GameObject* gameObject, bool flashAlso) {
  if (gameObject == nullptr || IsFlashing(gameObject)) return;
  const std::optional<HSV> current = HSV::ExtractFrom(gameObject);
  if (!current) return;
  // Half a turn of the colour wheel: a hue of 30 starts at 210. With flashAlso a value of 1.0
  // starts at 1.5.
  const HSV start(current->H + 180.0f, current->S, flashAlso ? current->V + 0.5f : current->V);
  Flash(gameObject, start, *current, k_FLASH_FAST);
}

void Flasher::Flash(platform::GameObject* root, const HSV& start, const HSV& target, float seconds) {
  if (root == nullptr) return;
  root->AddComponent<Flasher>()->Init(*root, start, target, seconds);
}

bool Flasher::IsFlashing(const platform::GameObject* gameObject) {
  return gameObject != nullptr && gameObject->GetComponent<Flasher>() != nullptr;
}

bool Flasher::HasTintedSprite(const platform::GameObject& gameObject) {
  const auto* renderer = gameObject.GetComponentInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes);
  return renderer != nullptr && renderer->sharedMaterial() != nullptr;
}

void Flasher::Init(platform::GameObject& root, const HSV& start, const HSV& end, float seconds) {
  m_root = &root;
  m_start = start;
  m_end = end;
  m_current = start;
  m_totalTargetDuration = seconds;
  const std::shared_ptr<platform::Material>& hsvMaterial = HSV::HSV_Material();
  // A copy, because tinting the common material would recolour everything that uses it.
  m_sharedHSVMaterial = hsvMaterial ? std::make_shared<platform::Material>(*hsvMaterial)
                                    : std::make_shared<platform::Material>(HSV::k_HSV_MaterialName);
  start.ApplyTo(*m_sharedHSVMaterial);
  const auto renderers = root.GetComponentsInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes);
  // Has to be read before the loop below replaces it.
  if (!renderers.empty()) m_originalSharedMaterial = renderers.front()->sharedMaterial();
  for (platform::SpriteRenderer* renderer : renderers) {
    m_spriteRenderers.emplace_back(renderer);
    renderer->SetSharedMaterial(m_sharedHSVMaterial);
  }
}

void Flasher::Apply(const HSV& tint) {
  m_current = tint;
  if (m_sharedHSVMaterial) tint.ApplyTo(*m_sharedHSVMaterial);
}

void Flasher::Update() {
  if (m_root.Get() == nullptr || m_done) {
    SetEnabled(false);
    engine().Destroy(this);
    return;
  }
  m_secondsElapsed += engine().clock().deltaTime();
  if (m_secondsElapsed >= m_totalTargetDuration) {
    Apply(m_end);
    // Destruction waits for the next update, so the end tint holds for one frame. With frames of
    // 0.06 s, the third update (0.18 of 0.15 s) sets it and the fourth destroys the component.
    m_done = true;
    return;
  }
  Apply(HSV::GetLerpSnapshot(m_start, m_end, m_secondsElapsed, m_totalTargetDuration));
}

void Flasher::OnDestroy() {
  // Every sprite under the root takes the first one's former material, whatever it had before.
  if (platform::GameObject* root = m_root.Get()) {
    for (platform::SpriteRenderer* renderer :
         root->GetComponentsInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes))
      renderer->SetSharedMaterial(m_originalSharedMaterial);
  }
  m_sharedHSVMaterial.reset();
}

}  // namespace ashvale
