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

// What both realm HUD managers share: while shown they follow the shop's unlock and switch their
// root on exactly when the realm's shop is open (it stays on from then).
class ArcadiaHUDManagerBase : public platform::Component {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  // The queue the managers listen on, one per game context (ContextSlot); a test owns its own.
  // Unset: the game root's.
  struct Services {
    std::function<Bus*()> eventBus;
  };
  static Bus* EventBus();

  void OnArcadiaShopUnlocked(Bus::SystemEvent event);

 protected:
  ArcadiaHUDManagerBase() : platform::Component(platform::Ticks::None) {}
  virtual platform::GameObject* ShopRoot() const = 0;
  void OnEnable() override;
  void OnDisable() override;
  void UpdateShopRoot();
  Bus* m_subscribedBus = nullptr;
};

// The older toolkit's realm HUD: its event button root.
class Component_Arcadia_HUD_Manager_NGUI final : public ArcadiaHUDManagerBase {
 public:
  platform::Handle<platform::GameObject> _eventButtonRoot;

 protected:
  platform::GameObject* ShopRoot() const override { return _eventButtonRoot.Get(); }
};

// The engine UI's realm HUD: its season root, the back-to-camp button, and the HUD's own contents
// (the arcane power bar among them), drawn only in the realm's level.
class Component_Arcadia_HUD_Manager_UGUI final : public ArcadiaHUDManagerBase {
 public:
  static constexpr const char* k_template = "Arcadia_HUD";

  platform::Handle<platform::GameObject> _seasonHUDRoot;
  platform::Handle<platform::GameObject> _hudContents;

  // Nothing while a full-screen dialog is open; otherwise the realm's pending tutorial moves stop
  // and the camp is loaded.
  void OnBackToCampButtonClick();
  void OnEnterArcadia(Bus::SystemEvent event);

 protected:
  platform::GameObject* ShopRoot() const override { return _seasonHUDRoot.Get(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateContents();
};

// "Arcadia_HUD": a toolkit panel of the level HUD with the arcane power bar (a tap opens the level
// dialog), the back-to-camp button and the season root.
void RegisterArcadiaHUDTemplate(platform::Engine& engine);

}  // namespace ashvale
