#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/GameRoot.h"
#include "game/shop/ShopV2Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"
#include "ui/UberShop.h"
#include "ui/widgets/StateSwitch.h"

namespace platform {
class Engine;
}

namespace ashvale {

// A button with a count pip and an optional new-item sash.
class Component_NGUI_ShopButton : public platform::Component {
 public:
  platform::Handle<platform::GameObject> Button_Pip;
  platform::Handle<platform::UILabel> Button_PipCount;
  platform::Handle<platform::GameObject> NewItemSash;

  // Count 0 hides the pip; otherwise it shows the count.
  void SetPipStatus(std::int32_t count);
  void SetNewItemStatus(bool show);
};

// One tab button of the older shop window.
class Component_NGUI_UberShop_Tab final : public platform::Component {
 public:
  platform::Handle<platform::GameObject> SelectedSprite;
  platform::Handle<platform::GameObject> NewItemSashSelected;
  platform::Handle<platform::GameObject> NewItemSashDeselected;
  platform::Handle<platform::GameObject> Arrow;
  platform::Handle<platform::GameObject> LockedContainer;
  platform::Handle<platform::GameObject> Icon;
  platform::Handle<Component_NGUI_ShopButton> Pip;

  void SetSelected(bool selected);
  void SetIsDisabled(bool disabled);
};

// One layout of the window (the default and the 4:3 one).
struct UberShopConfig {
  std::vector<platform::Handle<platform::GameObject>> RootObjects;
  std::array<platform::Handle<Component_NGUI_UberShop_Tab>, 6> TabButtons;
  platform::Handle<platform::GameObject> LockIcon;
  platform::Handle<platform::UILabel> VavuCountdownText;
  platform::Handle<platform::UILabel> BoutiqueCountdownText;
  platform::Handle<platform::UILabel> BoutiqueSpeech1Text;
};

// The older shop window: six tabs whose contents belong to their menus (the timed shop menu on the
// Vavu tab, the build menu on the build tab, the gem shop dialog on the gem tab). It lives on an
// always-active hub object of the in-level HUD, which registers it as the shop entry point's window;
// the window itself is a child, hidden until opened.
class Component_NGUI_UberShop final : public platform::Component, public IUberShopWindow {
 public:
  static constexpr const char* kObjectName = "UberShop";
  static constexpr const char* kWindowName = "UberShopWindow";
  static constexpr float k_refreshSeconds = 1.0f;

  Component_NGUI_UberShop() : platform::Component(platform::Ticks::Update) {}

  static Component_NGUI_UberShop* Instance() { return s_instance; }
  // The tab shown last; kept across openings and scenes.
  static inline std::int32_t currentTabIndex = 0;

  GameRootLink Root;
  platform::Handle<platform::GameObject> Window;
  UberShopConfig AspectDefault;
  UberShopConfig Aspect4x3;
  platform::Handle<platform::GameObject> ShopMenu_Container;
  platform::Handle<platform::UISprite> ShopMenu_BG;
  platform::Handle<platform::GameObject> ShopMenu_Grid;
  platform::Handle<platform::GameObject> EggMenu_Container;
  platform::Handle<platform::UISprite> EggMenu_BG;
  platform::Handle<platform::GameObject> EggMenu_Grid;
  platform::Handle<platform::GameObject> TimedShopMenu_Container;
  platform::Handle<platform::GameObject> TimedShopMenu_Grid;
  platform::Handle<platform::GameObject> BoutiqueMenu_Container;
  platform::Handle<platform::UISprite> BoutiqueMenu_BG;
  platform::Handle<platform::GameObject> BoutiqueMenu_Grid;

  UberShopConfig& ActiveConfig();

  // --- IUberShopWindow
  bool IsActiveInScene() const override;
  void Show(ShopTabType jumpToTab, const std::string& breadcrumb) override;
  void ClearTabs() override;
  void CloseShopClicked() override;
  bool IsAnyTabVisible() const override;
  void RefreshAllPips() override;
  // Empties every item-shop grid (the chest, egg and boutique menus each have one) and forgets the
  // rows.
  void ClearGrid() override;
  void GetShopButtonPipCount(std::int32_t& count, std::int32_t& newCount) const override;
  void SetHudButtonPips(std::int32_t count, bool newItems) override;

  void OnTabClicked(std::int32_t tabIndex);
  void SetTabActive(std::int32_t tabIndex, bool isActive, const std::string& breadcrumb);
  void HideShopTabContent();
  void RefreshTimerText();
  void RefreshBoutiqueTab();
  void EnableBoutiqueTab();

  // --- The item shops of the egg, chest and boutique tabs.
  void ShopMenuButtonPressed(ShopButtonID shop, const std::string& breadcrumb);
  void AddAllMenuItems(ShopButtonID shop);
  void TriggerShopMenu_Finalize(ShopButtonID shop);
  platform::GameObject* GridOf(ShopButtonID shop) const;
  platform::GameObject* ContainerOf(ShopButtonID shop) const;
  // The height of the menu background the shop's purchases are placed above, in UI pixels.
  int MenuBackgroundHeight(ShopButtonID shop) const;

  bool GetIsActiveAtIndex(std::int32_t index) const;
  std::int32_t GetPipCountAtIndex(std::int32_t index) const;
  std::int32_t GetNewItemCountAtIndex(std::int32_t index) const;
  static const char* GetTabName(std::int32_t index);
  // A purchase was made in one of the menus since the window opened.
  static bool AnyPurchaseDone();

  // The hub with its (hidden) window under the HUD, and the HUD's shop button.
  static void Build(platform::Engine& engine, platform::GameObject& hud, const GameRootLink& root);
  // Saves the camp with the purchases made in the window; the game installs it.
  static inline std::function<void()> SaveAfterPurchase;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void InitConfig(UberShopConfig& config, bool active);
  static inline Component_NGUI_UberShop* s_instance = nullptr;
  float _nextUpdateTime = 0.0f;
  bool isTabButtonJustClicked = false;
};

// The HUD's shop button: its pip and sash, the "new"/"old" icon, and the banners shown when coins or
// stone are full.
class HUD_Button_UberShop final : public Component_NGUI_ShopButton {
 public:
  static HUD_Button_UberShop* Instance() { return s_instance; }

  GameRootLink Root;
  platform::Handle<StateSwitch> ShopIconSwitch;
  platform::Handle<platform::GameObject> SpendCoinsBanner;
  platform::Handle<platform::GameObject> SpendBricksBanner;

  static void ShowShopButton(bool show);
  static void ShowCoinsBanner(bool show);
  static void ShowBricksBanner(bool show);
  void OnClick_OpenShop();

 protected:
  // It is the instance from its creation on: the level HUD may hide it before its first frame.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline HUD_Button_UberShop* s_instance = nullptr;
};

}  // namespace ashvale
