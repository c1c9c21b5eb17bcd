#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SystemEventType.h"
#include "economy/shop/ShopV2Types.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/scroll/IQVScrollViewDelegate.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {

class BaseShopItemData;
class Component_UGUI_ModalShopV2;
class MatchObjectDefinition;
class QVScrollView;
class ShopV2Manager;

// One tab button of the tabbed shop: its name, its badge count and its selected look.
class ShopV2TabView : public platform::Component {
 public:
  using OnTap = std::function<void(const ShopV2TabData& tab)>;

  platform::Handle<platform::TextLabel> Name;
  platform::Handle<platform::GameObject> BadgeContainer;
  platform::Handle<platform::TextLabel> BadgeAmountLabel;
  platform::Handle<StateSwitch> SelectedStateSwitch;

  std::optional<ShopV2TabData> TabData;

  void Init(const ShopV2TabData& tabData, OnTap onTap);
  void Render();
  void OnTabChanged(bool active);
  void BT_Tap();
  virtual bool CanBeVisible() const { return true; }
  bool IsSelected() const { return _isSelected; }

 protected:
  void OnDestroy() override;

 private:
  using Events = SystemEventManager<SystemEventType>;
  void OnBadgeCountChanged(Events::SystemEvent event);
  OnTap _onTap;
  bool _isSelected = false;
  bool m_subscribed = false;
};

// The content of a tab: the tab's visible items in a recycling list, each placed at its (row,
// column), the anchored item apart in its own container.
class BaseShopV2TabContentView : public platform::Component, public IQVScrollViewDelegate {
 public:
  static constexpr std::int32_t NumItemsOffsetForScrolling_Vertical = 2;
  static constexpr std::int32_t NumItemsOffsetForScrolling_Grid = 4;

  platform::Handle<QVScrollView> ScrollView;
  platform::Handle<platform::GameObject> AnchoredElementContainer;
  bool VideosAllowed = true;

  // Each time the dialog selects the tab; the list is built at the first.
  void Init(Component_UGUI_ModalShopV2& modalShopV2, const ShopV2TabData& tabData,
            std::shared_ptr<const MatchObjectDefinition> scrollToItem);
  void Refresh();
  virtual std::string GetStoreType() const = 0;
  const std::vector<BaseShopItemData*>& VisibleItems() const { return _visibleItems; }

 protected:
  void OnDestroy() override;
  virtual void OnInit() {}
  virtual void OnRefresh() {}
  ShopV2Manager* Manager() const;

  std::optional<ShopV2TabData> _tabData;
  platform::Handle<Component_UGUI_ModalShopV2> _modalShopV2;

 private:
  using Events = SystemEventManager<SystemEventType>;
  void InitList();
  void Subscribe();
  void Unsubscribe();
  void OnBadgeCountChanged(Events::SystemEvent event) {
    (void)event;
    _isDirty = true;
  }

  std::vector<BaseShopItemData*> _visibleItems;
  BaseShopItemData* _anchoredItemData = nullptr;
  platform::Handle<platform::GameObject> _anchoredElementView;
  bool _isScrollInitialized = false;
  bool _isInit = false;
  bool _isDirty = true;
  bool m_subscribed = false;
};

// The egg and the treasure tabs.
class ShopV2_EggTreasureTabContentView final : public BaseShopV2TabContentView {
 public:
  static constexpr const char* k_itemTemplate = "ShopV2_EggTreasureItem";

  bool IsEggTab = false;
  std::string EggTreasureItemPrefab = k_itemTemplate;

  std::string GetStoreType() const override { return IsEggTab ? "egg_shop" : "shop"; }
  std::string GetScrollViewElement(const QVScrollViewElementData& item) override;
};

}  // namespace ashvale
