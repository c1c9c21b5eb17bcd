#pragma once

#include <functional>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

// The realm HUD's shop button: shown while the realm's shop is open and no full-screen dialog is,
// with an arrow until the player's first tap (kept in the preferences); the tap opens the realm's
// shop on its treasure tab.
class ArcadiaShopButton final : public platform::Component {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  static constexpr const char* k_template = "ArcadiaShopButton";
  static constexpr const char* DB_FLAG_KEY = "ArcadiaShopTapped";
  struct Services {
    std::function<Bus*()> eventBus;
    // The preference of the first tap, and storing it (flushed at once).
    std::function<bool()> tapped;
    std::function<void()> storeTapped;
    // Shows the realm's shop on the treasure tab.
    std::function<void()> openShop;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // root's queue, the preferences, the popup manager.
  static const Services& GetServices();

  platform::Handle<platform::GameObject> _root;
  platform::Handle<platform::GameObject> _arrow;

  void UpdateVisibility();
  void Show();
  void HideButton();
  void BT_Tap();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnShopUnlocked(Bus::SystemEvent event);
  void OnFullscreenEnabled() { HideButton(); }
  void OnFullscreenDisabled() { UpdateVisibility(); }
  Bus* m_subscribedBus = nullptr;
  bool m_listening = false;
};

void RegisterArcadiaShopButtonTemplate(platform::Engine& engine);

}  // namespace ashvale
