#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SystemEventType.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "features/dragon_house/menu/DragonHouseMenu_TabHost.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/TextLabel.h"
#include "ui/scroll/IQVScrollViewDelegate.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {

class Component_UGUI_ModalDragonHouse_ModalDefinition;
class QVScrollView;
class QVScrollViewElementData;

// The member name of a menu tab ("Inventory", "Gacha", "DailyDeals", "Shop", "IAP",
// "NUM_BEHAVIORS"): the tab buttons' terms, the econ-spend locations and the analytics read it.
const char* DragonHouseMenuTabName(DragonHouseMenu_Manager::TabType tab);

// One tab button of the house menu: its name, its badge count (following every badge change) and
// its selected look. A tap hands the tab to the dialog.
class DragonHouseMenu_TabView : public platform::Component {
 public:
  using TabType = DragonHouseMenu_Manager::TabType;
  using OnTap = std::function<void(TabType tab)>;

  DragonHouseMenu_TabView() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::TextLabel> Name;
  platform::Handle<platform::GameObject> BadgeContainer;
  platform::Handle<platform::TextLabel> BadgeAmountLabel;
  platform::Handle<StateSwitch> SelectedStateSwitch;

  void Init(TabType tab, OnTap onTap);
  void Render();
  // The selection handlers run only when the selection changes; the tab is marked seen on every
  // activation.
  void OnTabChanged(bool active);
  void BT_Tap();

  TabType GetTabType() const { return _tabType; }
  bool IsSelected() const { return _isSelected; }

 protected:
  virtual void HandleSelected() {}
  virtual void HandleUnselected() {}
  void OnDestroy() override;

 private:
  using Events = SystemEventManager<SystemEventType>;
  void OnBadgeCountChanged(Events::SystemEvent event);
  void Unsubscribe();

  OnTap _onTap;
  TabType _tabType = TabType::NUM_BEHAVIORS;
  bool _isSelected = false;
  // The bus listened on; left alone once the house answers with another (or none).
  Events* m_bus = nullptr;
};

// The content of one menu tab: the tab's visible items from the menu manager in a list, each at its
// (row, column), the anchored item apart in its own container. Taken from the manager once, at the
// first Init; later only re-rendered when a badge changed somewhere.
class DragonHouseMenu_BaseTabContentView : public platform::Component, public IQVScrollViewDelegate {
 public:
  using TabType = DragonHouseMenu_Manager::TabType;
  enum class SafeAreaPaddingBehavior : std::int32_t {
    DontAdjustPadding = 0,
    SubtractSafeAreaPadding = 1,
    AddSafeAreaPadding = 2
  };

  explicit DragonHouseMenu_BaseTabContentView(platform::Ticks ticks = platform::Ticks::None)
      : platform::Component(ticks) {}

  platform::Handle<QVScrollView> ScrollView;
  platform::Handle<platform::GameObject> AnchoredElementContainer;
  bool VideosAllowed = true;
  SafeAreaPaddingBehavior PaddingBehavior = SafeAreaPaddingBehavior::DontAdjustPadding;

  virtual std::string GetStoreType() const = 0;

  // Once per content object: a later call, also for another tab, changes nothing.
  void Init(DragonHouseMenu_TabHost& dialog, TabType tab);
  void Refresh(const std::shared_ptr<Component_UGUI_ModalDragonHouse_ModalDefinition>& definition);
  // Rebuilds the list from the items (none: the visible items taken at Init).
  void ReloadContent(const std::vector<QVScrollViewElementData*>* items = nullptr);
  void Subscribe();
  void Unsubscribe();
  // Takes the list's layout and its padding; once, at creation (also from Init when it came first).
  void InitScrollView();

  bool IsInit() const { return _isInit; }
  // The next Init takes the tab's items again and rebuilds the list.
  void ClearInit() { _isInit = false; }
  // The dialog of the last Init while it lives; none before.
  DragonHouseMenu_TabHost* Dialog() const { return _dialogLife.Get() ? _dialog : nullptr; }
  bool IsDirty() const { return _isDirty; }
  TabType GetTabType() const { return _tabType; }
  const std::vector<QVScrollViewElementData*>& VisibleItems() const { return _visibleItems; }
  QVScrollViewElementData* AnchoredItem() const { return _anchoredItemData; }
  platform::GameObject* AnchoredElementView() const { return _anchoredElementView.Get(); }
  // The layout group of the list: the horizontal or vertical one, else the grid; none without.
  platform::LayoutGroup* ListLayoutGroup() const;

 protected:
  void Awake() override { InitScrollView(); }
  void OnDestroy() override { Unsubscribe(); }
  virtual void OnInit() {}
  virtual void OnRefresh() {}
  void ApplySafeAreaAdjustment();

  TabType _tabType = TabType::NUM_BEHAVIORS;
  std::shared_ptr<Component_UGUI_ModalDragonHouse_ModalDefinition> _modalDefinition;
  DragonHouseMenu_TabHost* _dialog = nullptr;
  platform::Handle<platform::Component> _dialogLife;

 private:
  using Events = SystemEventManager<SystemEventType>;
  void OnBadgeCountChanged(Events::SystemEvent event) {
    (void)event;
    _isDirty = true;
  }

  std::vector<QVScrollViewElementData*> _visibleItems;
  QVScrollViewElementData* _anchoredItemData = nullptr;
  platform::Handle<platform::GameObject> _anchoredElementView;
  bool _isInit = false;
  bool _isDirty = true;
  bool m_scrollViewInitialized = false;
  std::optional<platform::RectOffset> m_originalPadding;
  Events* m_bus = nullptr;
};

// A tab's content as the menu framework gives it: the tab's items, each in the element template of
// the content; the tabs' own views build on the base.
class DragonHouseMenu_TabContentView final : public DragonHouseMenu_BaseTabContentView {
 public:
  static constexpr const char* k_itemTemplate = "DragonHouseMenu_Item";

  std::string ItemTemplate = k_itemTemplate;

  // "dh_inventory", "dh_gacha", "dh_dailydeals", "dh_shop", "dh_iap".
  std::string GetStoreType() const override;
  std::string GetScrollViewElement(const QVScrollViewElementData& item) override;
};

}  // namespace ashvale
