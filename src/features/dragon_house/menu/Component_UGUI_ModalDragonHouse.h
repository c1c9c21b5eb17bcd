#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/SystemEventType.h"
#include "features/dragon_house/menu/Component_UGUI_ModalDragonHouse_ModalDefinition.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "features/dragon_house/menu/DragonHouseMenu_TabHost.h"
#include "game/PlayedBoard.h"
#include "net/Logger.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "ui/widgets/StateSwitch.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_CanvasSafeArea;
class Component_UGUI_DrawnObjectIcon;
class DragonHouse_Component_Basket;
class DragonHouseMenu_BaseTabContentView;
class DragonHouseMenu_ItemInfoView;
class DragonHouseMenu_TabView;
class MatchObjectDefinition;
class QVDoober;

// The dragon house's tabbed menu: the tabs of the template (inventory, gacha, daily deals, shop,
// gems), the basket of bought furniture with a short celebration that flies each bought item into
// it, the item-info pop-up of the tabs, and on closing the basket emptied onto the house board.
// The tab chosen last is remembered for the process.
class Component_UGUI_ModalDragonHouse final : public UGUI_ModalDialog, public DragonHouseMenu_TabHost {
 public:
  using ModalDefinition = Component_UGUI_ModalDragonHouse_ModalDefinition;
  using TabType = DragonHouseMenu_Manager::TabType;

  struct TabViewRef {
    TabType TabId = TabType::NUM_BEHAVIORS;
    platform::Handle<DragonHouseMenu_TabView> TabView;
    platform::Handle<DragonHouseMenu_BaseTabContentView> TabContentView;
  };

  Component_UGUI_ModalDragonHouse() : UGUI_ModalDialog(platform::Ticks::LateUpdate) {}

  std::vector<TabViewRef> ShopTabs;
  platform::Handle<StateSwitch> TabCloudSwitch;
  platform::Handle<DragonHouse_Component_Basket> Basket;
  platform::Handle<platform::GameObject> BasketTweenRoot;
  platform::Handle<platform::GameObject> BasketTooltipContainer;
  platform::Handle<platform::TextLabel> BasketTooltipText;
  platform::Handle<platform::GameObject> BasketScrim;
  platform::Handle<platform::GameObject> PurchaseCelebrationContainer;
  platform::Handle<platform::GameObject> PurchaseCelebrationVfx;
  platform::Handle<Component_UGUI_DrawnObjectIcon> PurchaseCelebrationIcon;
  platform::Handle<platform::TextLabel> PurchaseCelebrationText;
  platform::Handle<QVDoober> PurchaseCelebrationDoober;
  float PurchaseCelebrationWaitSeconds = 1.5f;
  float PurchaseCelebrationFlySeconds = 0.5f;
  platform::Handle<DragonHouseMenu_ItemInfoView> ItemInfoPopUp;
  platform::Handle<Component_UGUI_CanvasSafeArea> SafeArea;

  const platform::Handle<Component_UGUI_CanvasSafeArea>& TabSafeArea() const override { return SafeArea; }
  platform::Component& TabHostComponent() override { return *this; }

  // Kept by the menu manager in use across openings: Inventory at its start.
  static TabType LastSelectedTabId() { return DragonHouseMenu_Manager::Dialog().lastSelectedTab; }
  static bool IsOpen() { return DragonHouseMenu_Manager::Dialog().open; }
  // The tab button of the selected tab (also after closing); none before the first selection.
  static DragonHouseMenu_TabView* OpenTab();

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void Close();

  void SelectTab(TabType tabId);
  void SelectFirstVisibleTab();
  const TabViewRef* GetTabById(TabType tabId) const;
  static bool IsValidTab(TabType tabId) { return tabId != TabType::NUM_BEHAVIORS; }
  void OnTabTapped(TabType tab);
  void RenderBasket();

  void BT_PurchaseCelebrationTap();
  void BT_BasketTap() { Close(); }
  void BT_BasketTooltipDismiss();
  void BT_ItemInfoClose();
  void BT_GemHudTap();

  ModalDefinition* Definition() const { return _modalDefinition.get(); }
  // Seconds of the real-time clock when the running celebration finishes; -1 when none is timed.
  double TimeToFinishPurchaseCelebration() const { return _timeToFinishPurchaseCelebration; }
  std::optional<int> BasketTween() const { return _basketTween; }
  const std::vector<std::string>& PurchasedGachaItems() const { return _purchasedGachaItems; }

 protected:
  void LateUpdate() override;
  void OnDestroy() override { Unsubscribe(); }

 private:
  using Events = SystemEventManager<SystemEventType>;
  static Logger& Log();
  void SelectInitialTab();
  void ToggleTabActive(const TabViewRef& tab, bool active);
  void Subscribe();
  void Unsubscribe();
  void OnBasketItemPurchased(Events::SystemEvent event);
  void OnBasketItemInserted(Events::SystemEvent event);
  void OnGemsPurchased(Events::SystemEvent event);
  void OnItemInfoPressed(Events::SystemEvent event);
  void OnItemCannotAfford(Events::SystemEvent event) { (void)event; }
  void OnGachaBought(Events::SystemEvent event);
  void StartBasketCelebration(const std::string& prefabName, const std::string& name, bool withEffects);
  void SetupPurchaseCelebration(const std::string& iconTemplate, const std::string& text, float delay, bool effects);
  void FinishPurchaseCelebration(bool withFlight);
  void EndPurchaseCelebration(bool withFlight);
  platform::Routine GemCelebration(std::string iconTemplate, std::int32_t gems);

  std::optional<int> _basketTween;
  double _timeToFinishPurchaseCelebration = -1.0;
  std::shared_ptr<ModalDefinition> _modalDefinition;
  bool _justCreated = true;
  std::vector<std::string> _purchasedGachaItems;
  bool m_closing = false;
  Events* m_bus = nullptr;
};

// "ModalDragonHouseMenu" with its five tabs and the framework's element template; the inventory tab
// reports what the board given holds.
void RegisterDragonHouseMenuTemplates(platform::Engine& engine, PlayedBoard board);

}  // namespace ashvale
