#pragma once

#include <cstdint>

#include "core/SystemEventType.h"
#include "net/Logger.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DragonHouse_Component_Basket;

// The basket button of the house's HUD: the items bought and not yet placed; a tap places them on
// the house board, and only when a full board took none of them a tooltip says there is no room.
// Hidden under full-screen dialogs while in the house.
class DragonHouse_Component_Basket_HUD final : public platform::Component {
 public:
  DragonHouse_Component_Basket_HUD() : platform::Component(platform::Ticks::Update) {}

  static DragonHouse_Component_Basket_HUD* Instance() { return _instance.Get(); }

  platform::Handle<DragonHouse_Component_Basket> _basket;
  platform::Handle<platform::GameObject> BasketContainer;
  platform::Handle<platform::GameObject> BasketTooltipContainer;
  platform::Handle<platform::TextLabel> BasketTooltipText;

  void RenderBasket();
  void HideOnPopupOpen();
  void ShowOnPopupClose();
  void BT_BasketTap();
  void BT_BasketTooltipDismiss();
  // The browser's opener beside the basket.
  void BT_OpenInventoryBrowser();
  // The first InLevel frame has set the button up.
  bool IsSetUp() const { return m_setUp; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  using Events = SystemEventManager<SystemEventType>;
  static Logger& Log();
  void OnBasketChanged(Events::SystemEvent event);
  void Subscribe();
  void Unsubscribe();

  static inline platform::Handle<DragonHouse_Component_Basket_HUD> _instance;
  bool m_setUp = false;
  bool m_listeningForFullscreen = false;
  Events* m_bus = nullptr;
};

// The inventory button of the house's HUD: it opens the house menu, and leads a new player to the
// gacha: once the wallet holds the tutorial's dust threshold the dust-bunny tip shows, after which
// the button shows with its arrow until the first gacha is bought.
class DragonHouseInventoryHUD final : public platform::Component {
 public:
  DragonHouseInventoryHUD() : platform::Component(platform::Ticks::None) {}

  static DragonHouseInventoryHUD* Instance() { return s_instance.Get(); }

  platform::Handle<platform::GameObject> _button;
  platform::Handle<platform::GameObject> _tutorialArrow;

  bool IsVisible() const;
  bool ArrowVisible() const;
  // The tutorial configuration's threshold; 0 without it.
  static std::int32_t InventoryVisibilityDustThreshold();

  void Show();
  void Hide();
  void OnClick_OpenInventory();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  using Events = SystemEventManager<SystemEventType>;
  void OnCurrencyChanged(Events::SystemEvent event);
  void OnGachaBought(Events::SystemEvent event);
  void OnInventoryUpdated(Events::SystemEvent event);
  void Unsubscribe();

  static inline platform::Handle<DragonHouseInventoryHUD> s_instance;
  Events* m_bus = nullptr;
};

// The HUD's mood points, shown while the house is loaded and the player is in it or has unlocked
// its beacon.
class DragonHouseMoodPointsHUD final : public platform::Component {
 public:
  DragonHouseMoodPointsHUD() : platform::Component(platform::Ticks::Update) {}

  platform::Handle<platform::GameObject> Container;

 protected:
  void Update() override;
};

// "DragonHouseHUD": the basket button with the browser's opener, the inventory button with its
// arrow, the mood points and the inventory browser, on a HUD root of their own.
void RegisterDragonHouseHudTemplates(platform::Engine& engine);

}  // namespace ashvale
