#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "features/dragon_house/menu/Component_UGUI_ModalDragonHouse.h"
#include "features/dragon_house/menu/DragonHouseMenu_ItemViews.h"
#include "features/dragon_house/menu/DragonHouseMenu_TabViews.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DragonHouseMenu_InventoryItemData;

// An element of the inventory tab: one stored house item with its count; a tap takes one piece out
// into the basket. An item used up while the menu is open stays, locked, darker and without count.
class DragonHouseMenu_InventoryItemView final : public DragonHouseMenu_BaseItemView {
 public:
  static constexpr const char* k_templateName = "DragonHouseMenu_InventoryItem";
  static constexpr platform::Color EnabledColor{1.0f, 0.5f, 0.5f, 1.0f};
  static constexpr platform::Color DisableColor{0.5f, 0.25f, 0.25f, 1.0f};

  void Render() override;
  void BT_Tap();
  void BT_ItemInfoPressed();
  const platform::Color& IconTint() const { return m_tint; }

 protected:
  std::int32_t GetCostAmount() const override { return 0; }
  CurrencyID GetCostCurrency() const override { return kNoCurrency; }
  std::string GetAnalyticsStoreType() const override { return "dh_inventory"; }
  void TryPurchase(std::shared_ptr<const MatchObjectDefinition>) override {}
  void ExecutePurchase() override {}
  void Subscribe() override;
  void Unsubscribe() override;
  void RefreshItemState() override;
  void RenderItemLabels(const MatchObjectDefinition& definition) override;

 private:
  DragonHouseMenu_InventoryItemData* Item() const;
  void OnInventoryUpdated(Events::SystemEvent event);
  void ShowIcon(const DragonHouseMenu_InventoryItemData& item, const platform::Color& tint);

  platform::Color m_tint = EnabledColor;
  Events* m_bus = nullptr;
};

// A set or chain button of the inventory tab's filter rows.
class DragonHouseMenu_Inventory_ChainSetView final : public platform::Component {
 public:
  static constexpr const char* k_templateName = "DragonHouseMenu_InventoryFilterButton";
  using OnSelected = std::function<void(DragonHouseMenu_Inventory_ChainSetView&)>;

  DragonHouseMenu_Inventory_ChainSetView() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::TextLabel> TextTitle;
  platform::Handle<platform::GameObject> Highlight;
  std::string ChainOrSetId;
  bool IsSelected = false;

  void Configure(std::string id, const std::string& localisedName, OnSelected onSelected);
  void OnClick_SelectItemSet();
  void SetSelectionState(bool selected);

 private:
  OnSelected _onSelected;
};

// The inventory tab: the stored items of the chain sets tagged "dh", filtered by a set row and a
// chain row (each button only for sets and chains with visible items), and how full the inventory
// is.
class DragonHouseMenu_InventoryTabContentView final : public DragonHouseMenu_BaseTabContentView {
 public:
  static constexpr const char* k_allSetsId = "Obj/Set/DH/All";
  static constexpr const char* k_allChainsId = "Obj/Chain/All";

  std::string ItemTemplate = DragonHouseMenu_InventoryItemView::k_templateName;
  std::string SetButtonTemplate = DragonHouseMenu_Inventory_ChainSetView::k_templateName;
  std::string ChainButtonTemplate = DragonHouseMenu_Inventory_ChainSetView::k_templateName;
  platform::Handle<platform::GameObject> _infoEmpty;
  platform::Handle<platform::GameObject> _infoPopulated;
  platform::Handle<platform::GameObject> SetsContentRoot;
  platform::Handle<platform::GameObject> ChainsContentRoot;
  platform::Handle<platform::TextLabel> LimitText;
  std::vector<platform::Handle<DragonHouseMenu_Inventory_ChainSetView>> SetViews;
  std::vector<platform::Handle<DragonHouseMenu_Inventory_ChainSetView>> ChainViews;

  std::string GetStoreType() const override { return "dh_inventory"; }
  std::string GetScrollViewElement(const QVScrollViewElementData&) override { return ItemTemplate; }

  void OnSelectSet(DragonHouseMenu_Inventory_ChainSetView& button);
  void OnSelectChain(DragonHouseMenu_Inventory_ChainSetView& button);
  void FilterContentAndRefresh();
  void RefreshDynamicProperties();
  void ShowInfo();
  DragonHouseMenu_Inventory_ChainSetView* AddSetView(const std::string& setId);
  DragonHouseMenu_Inventory_ChainSetView* AddChainView(const std::string& chainId);
  static void ClearScrollView(std::vector<platform::Handle<DragonHouseMenu_Inventory_ChainSetView>>& buttons);

  const std::vector<QVScrollViewElementData*>& FilteredItems() const { return _filteredItems; }
  const std::string& SelectedSetId() const { return _selectedSetId; }
  const std::string& SelectedChainId() const { return _selectedChainId; }

 protected:
  void OnInit() override;
  void OnRefresh() override;
  void OnDestroy() override;

 private:
  using Events = SystemEventManager<SystemEventType>;
  void OnLimitChanged(Events::SystemEvent event);
  // The visible items of the tab whose chain matches (none: every one).
  bool AnyVisibleItem(const std::function<bool(const DragonHouseMenu_InventoryItemData&)>& matches) const;
  DragonHouseMenu_Inventory_ChainSetView* AddButton(const std::string& buttonTemplate, platform::GameObject* parent,
                                                    const std::string& id, const std::string& title,
                                                    void (DragonHouseMenu_InventoryTabContentView::*onSelected)(
                                                        DragonHouseMenu_Inventory_ChainSetView&));

  std::string _selectedSetId;
  std::string _selectedChainId;
  std::vector<QVScrollViewElementData*> _filteredItems;
  Events* m_bus = nullptr;
};

// The inventory tab's button: opening and leaving the tab are reported, the opening with what the
// house board holds.
class DragonHouseMenu_InventoryTabView final : public DragonHouseMenu_TabView {
 public:
  PlayedBoard Board;

 protected:
  void HandleSelected() override;
  void HandleUnselected() override;
};

// The inventory tab of the menu template in place of the framework's plain tab: its own button
// (reporting the board given), content (with the filter rows, the limit text and the info objects)
// and element templates.
Component_UGUI_ModalDragonHouse::TabViewRef DragonHouseMenu_InventoryTab(Component_UGUI_ModalDragonHouse::TabViewRef plain,
                                                                        PlayedBoard board);

}  // namespace ashvale
