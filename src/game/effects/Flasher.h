#pragma once

#include <memory>
#include <vector>

#include "core/HSV.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Material;
class SpriteRenderer;
}  // namespace platform

namespace ashvale {

class DrawnObject;

// A short colour flash of an object's sprites through one copy of the HSV material shared by all of
// them: from a start tint back to the object's own in 0.15 s (white on taps and damage, the opposite
// hue while a dragon builds). It sits on the flashed object for the length of one flash; at its end
// every sprite renderer gets back the shared material the first one had. One flash at a time.
class Flasher final : public platform::Component {
 public:
  static constexpr float k_FLASH_FAST = 0.15f;

  Flasher() : Component(platform::Ticks::Update) {}

  static void FlashWhite(DrawnObject* drawnObject);
  static void FlashWhite(platform::GameObject* gameObject);
  static void NudgeHue(DrawnObject* drawnObject, bool flashAlso);
  static void NudgeHue(platform::GameObject* gameObject, bool flashAlso);
  static void Flash(platform::GameObject* root, const HSV& start, const HSV& target, float seconds);
  static bool IsFlashing(const platform::GameObject* gameObject);
  // The object's first sprite renderer (inactive ones included) has a material to read the tint
  // from: the built-in board pictures carry none yet, and the game flashes only those that do.
  static bool HasTintedSprite(const platform::GameObject& gameObject);

  void Init(platform::GameObject& root, const HSV& start, const HSV& end, float seconds);

  // The copied material the sprites share during the flash, and the last tint applied to it.
  const std::shared_ptr<platform::Material>& SharedHSVMaterial() const { return m_sharedHSVMaterial; }
  const HSV& Current() const { return m_current; }
  bool Done() const { return m_done; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Apply(const HSV& tint);

  platform::Handle<platform::GameObject> m_root;
  std::shared_ptr<platform::Material> m_originalSharedMaterial;
  std::vector<platform::Handle<platform::SpriteRenderer>> m_spriteRenderers;
  std::shared_ptr<platform::Material> m_sharedHSVMaterial;
  float m_totalTargetDuration = k_FLASH_FAST;
  float m_secondsElapsed = 0.0f;
  HSV m_start;
  HSV m_current;
  HSV m_end;
  bool m_done = false;
};

}  // namespace ashvale
