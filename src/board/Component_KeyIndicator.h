#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace platform

namespace ashvale {

// The indicator that floats above a cloud-dungeon key's silhouette: its sprite is tinted alive or
// dead with the keyhole's cell (its particles show only while alive), and a second effect shows
// while a fitting object waits on the keyhole. A tap on it, or a drop onto the dead keyhole, shows
// an in-world popup.
class Component_KeyIndicator : public platform::Component {
 public:
  static constexpr const char* k_templateName = "Key_Cloud_Dungeon";
  static constexpr const char* k_infoPopupTemplate = "NGUI_InWorld_KeyObject_Popup";
  static constexpr const char* k_deadInfoPopupTemplate = "NGUI_InWorld_KeyObject_DeadInfo_Popup";
  // The in-world scale of interface widgets (their pixels to world units).
  static constexpr float k_NGUItoWorldScale = 1.0f / 240.0f;
  static constexpr float k_infoPopupHeight = 1.0f;
  // The indicator's icon, which a touch finds (world units).
  static constexpr platform::Vector2 k_hitBoxSize{0.8f, 0.8f};

  Component_KeyIndicator() : Component(platform::Ticks::None) {}

  // Template fields.
  platform::Color aliveColor{1.0f, 1.0f, 1.0f, 1.0f};
  platform::Color deadColor{0.45f, 0.4f, 0.5f, 1.0f};
  platform::Handle<platform::SpriteRenderer> spriteRenderer;
  platform::Handle<platform::ParticleSystem> particleSystem;
  platform::Handle<platform::GameObject> pendingUnlockParticles;

  void MakeDead();
  void MakeAlive();
  void ValidUnlockPending();
  void ValidUnlockPending_Ended();

  // The popups, under the board's in-world interface root: the key's info one unit above the
  // indicator, the dead-land info at the indicator. None when the template is missing.
  platform::GameObject* ShowInfoPopup();
  platform::GameObject* ShowDeadInfoPopup();

  // The indicator's template (drawn object, sprite, particles, the pending effect switched off)
  // and the two popup templates; templates the engine has already are kept.
  static void RegisterTemplatesFor(platform::Engine& engine);

  std::unique_ptr<Component> CloneComponent() const override;

 private:
  platform::GameObject* ShowPopup(const char* templateName, const platform::Vector3& at);
};

}  // namespace ashvale
