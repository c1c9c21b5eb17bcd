/*
 * Runs the tab buttons of the tabbed shop and the item lists behind them. Both reach the shop
 * manager through the dialog's hooks and listen for badge count changes on the manager's event
 * bus. A button redraws at once on such an event, while a content view only marks itself dirty and
 * redraws at the next Refresh. A content view fills its list from the manager at its first Init,
 * and later calls reuse that list and may scroll it. Subscriptions are flagged per view, so
 * repeated Init calls do not stack listeners and OnDestroy can remove them.
 */
#include "economy/shop/ShopV2TabViews.h"

#include <algorithm>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "economy/Currencies.h"
#include "economy/shop/Billing.h"
#include "economy/shop/Component_UGUI_ModalShopV2.h"
#include "economy/shop/ShopV2ItemData.h"
#include "economy/shop/ShopV2Manager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using Events = SystemEventManager<SystemEventType>;

// Yields null when the manager, its bus function or the bus itself is absent; callers then skip
// subscribing.
Events* EventBusOf(const ShopV2Manager* manager) {
  const auto& bus = manager ? manager->Services().eventBus : nullptr;
  return bus ? bus() : nullptr;
}

ShopV2Manager* DialogManager() {
  const auto& manager = Component_UGUI_ModalShopV2::GetHooks().manager;
  return manager ? manager() : nullptr;
}

// The manager owns its item data for the life of the game; the list only refers to them.
std::shared_ptr<QVScrollViewElementData> Refer(BaseShopItemData* item) {
  // The empty deleter keeps the list from destroying an item when its last reference goes.
  return std::shared_ptr<QVScrollViewElementData>(item, [](QVScrollViewElementData*) {});
}

}  // namespace

// --- ShopV2TabView

void ShopV2TabView::Init(const ShopV2TabData& tabData, OnTap onTap) {
  TabData = tabData;
  _onTap = std::move(onTap);
  Render();
  using Listener = Events::SystemEventListener;
  if (Events* events = EventBusOf(DialogManager())) {
    // Init may run again on the same button; dropping the earlier listener first keeps one redraw
    // per event.
    if (m_subscribed) events->Unsubscribe(SystemEventType::ShopV2BadgeCountChanged, Listener::Bind<&ShopV2TabView::OnBadgeCountChanged>(this));
    events->Subscribe(SystemEventType::ShopV2BadgeCountChanged, Listener::Bind<&ShopV2TabView::OnBadgeCountChanged>(this));
    m_subscribed = true;
  }
}

void ShopV2TabView::OnDestroy() {
  using Listener = Events::SystemEventListener;
  if (!m_subscribed) return;
  if (Events* events = EventBusOf(DialogManager()))
    events->Unsubscribe(SystemEventType::ShopV2BadgeCountChanged, Listener::Bind<&ShopV2TabView::OnBadgeCountChanged>(this));
  m_subscribed = false;
}

void ShopV2TabView::OnBadgeCountChanged(Events::SystemEvent event) {
  (void)event;
  Render();
}

void ShopV2TabView::Render() {
  // Without tab data there is no name or badge to look up, so calls before Init leave the widgets
  // as they are.
  if (!TabData) return;
  UIUtils::SafeSetText(Name.Get(), ScriptLocalization::Get("Dialogs/" + TabData->Id));
  const ShopV2Manager* manager = DialogManager();
  const std::int32_t badges = manager ? manager->GetBadgeCountForTab(TabData->Behavior) : 0;
  UIUtils::SafeSetActive(BadgeContainer, badges > 0);
  UIUtils::SafeSetText(BadgeAmountLabel.Get(), std::to_string(badges));
  UIUtils::SafeSetState(SelectedStateSwitch, _isSelected ? "selected" : "unselected");
}

void ShopV2TabView::OnTabChanged(bool active) {
  _isSelected = active;
  // The tab is marked seen before Render, so the badge drawn below is read after the mark.
  if (active && TabData)
    if (ShopV2Manager* manager = DialogManager()) manager->MarkTabSeen(TabData->Behavior);
  Render();
}

void ShopV2TabView::BT_Tap() {
  if (!TabData) return;
  // Only the gem tab is gated. A purchase ban is tested before store readiness, so a banned player
  // gets that dialog and no store failure event is sent. Either refusal returns before _onTap, and
  // the dialog is not told of the tap.
  if (TabData->Behavior == ShopV2_Tab_Behavior::Gems) {
    if (!Currencies::Services().CanMakePurchase()) {
      PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                             ScriptLocalization::Get("Script/Dialog_PurchaseFail_NoPurchaseMode_Title"),
                             ScriptLocalization::Get("Script/Dialog_PurchaseFail_NoPurchaseMode_Body")),
                         PopupAdditionMode::STACK);
      return;
    }
    if (!Billing::Ready()) {
      Billing::HandleFailBillingNotReady(PopupAdditionMode::STACK, "shop");
      return;
    }
  }
  if (_onTap) _onTap(*TabData);
}

// --- BaseShopV2TabContentView

ShopV2Manager* BaseShopV2TabContentView::Manager() const { return DialogManager(); }

void BaseShopV2TabContentView::Init(Component_UGUI_ModalShopV2& modalShopV2, const ShopV2TabData& tabData,
                                    std::shared_ptr<const MatchObjectDefinition> scrollToItem) {
  _tabData = tabData;
  _modalShopV2 = &modalShopV2;
  // Must follow the _tabData assignment above, because InitList asks the manager for that tab's
  // items.
  if (!_isInit) InitList();
  QVScrollView* list = ScrollView.Get();
  if (!scrollToItem || !list) return;
  for (std::size_t i = 0; i < _visibleItems.size(); ++i) {
    // Only the first match counts. An item shown in the anchored container is not in _visibleItems
    // and so is not found here.
    if (_visibleItems[i]->PrefabName() != scrollToItem->PrefabName) continue;
    const std::int32_t offset = list->UsingGrid() ? NumItemsOffsetForScrolling_Grid : NumItemsOffsetForScrolling_Vertical;
    // Scrolls to a few elements before the match, so it does not sit at the very edge. Match 7
    // gives target 5 in a plain list and 3 in a grid; match 1 is clamped to 0. The subtraction is
    // signed because an unsigned one would wrap below zero.
    const std::size_t target = static_cast<std::size_t>(std::max<std::int64_t>(0, static_cast<std::int64_t>(i) - offset));
    list->GoToElement(Refer(_visibleItems[target]), 0.5f);
    break;
  }
}

void BaseShopV2TabContentView::InitList() {
  QVScrollView* list = ScrollView.Get();
  if (!_isScrollInitialized && list) {
    list->Initialize(*this, [](QVScrollViewElement&) {});
    _isScrollInitialized = true;
  }
  ShopV2Manager* manager = Manager();
  if (list && manager && _tabData) {
    list->Clear();
    _visibleItems.clear();
    _anchoredItemData = nullptr;
    manager->GetAnchoredItem(_tabData->Behavior, _anchoredItemData);
    std::vector<BaseShopItemData*> items;
    manager->GetVisibleItems(_tabData->Behavior, &items);
    const QVGridLayoutGroup* grid = list->UsingGrid() ? list->GridLayout() : nullptr;
    const bool horizontal = list->BufferAxis == QVScrollView::Axis::Horizontal;
    for (std::size_t n = 0; n < items.size(); ++n) {
      BaseShopItemData* item = items[n];
      const int index = static_cast<int>(n);
      int row = 0;
      int column = 0;
      if (grid) {
        // At least 1, since the count is a divisor below.
        const int count = std::max(1, grid->constraintCount());
        // With a count of 3, item 7 lands at row 2, column 1 when columns are fixed, and at row 1,
        // column 2 when rows are fixed. Any other constraint leaves it at 0, 0.
        if (grid->constraint() == QVGridLayoutGroup::Constraint::FixedColumnCount) {
          column = index % count;
          row = index / count;
        } else if (grid->constraint() == QVGridLayoutGroup::Constraint::FixedRowCount) {
          column = index / count;
          row = index % count;
        }
      } else if (horizontal) {
        column = index;
      } else {
        row = index;
      }
      item->Row = row;
      item->Column = column;
      // The anchored item leaves the scrolling list only if a container exists; otherwise it is
      // listed like the rest.
      if (item == _anchoredItemData && AnchoredElementContainer.Get()) {
        platform::GameObject* view = engine().InstantiateTemplate(GetScrollViewElement(*item), &AnchoredElementContainer.Get()->transform());
        if (view)
          if (auto* element = view->GetComponent<QVScrollViewElement>()) {
            // Data is set before the view is activated and rendered, so the element never draws
            // without its item.
            element->SetData(Refer(item));
            view->SetActive(true);
            element->Render();
          }
        _anchoredElementView = view;
        continue;
      }
      item->VideosAllowed = VideosAllowed;
      _visibleItems.push_back(item);
      list->AddElement(Refer(item));
    }
    // Runs before Init's own scroll, which would otherwise be undone.
    list->JumpToStart();
  }
  OnInit();
  Subscribe();
  _isInit = true;
}

void BaseShopV2TabContentView::Refresh() {
  // The flag starts true, so the first Refresh always does its work; later ones do so only after a
  // badge event.
  if (!_isDirty) return;
  if (QVScrollView* list = ScrollView.Get()) list->Refresh();
  OnRefresh();
  _isDirty = false;
}

void BaseShopV2TabContentView::Subscribe() {
  // Clears an earlier subscription first, so calling this twice still leaves one listener.
  Unsubscribe();
  using Listener = Events::SystemEventListener;
  if (Events* events = EventBusOf(Manager())) {
    events->Subscribe(SystemEventType::ShopV2BadgeCountChanged, Listener::Bind<&BaseShopV2TabContentView::OnBadgeCountChanged>(this));
    m_subscribed = true;
  }
}

void BaseShopV2TabContentView::Unsubscribe() {
  if (!m_subscribed) return;
  using Listener = Events::SystemEventListener;
  if (Events* events = EventBusOf(Manager()))
    events->Unsubscribe(SystemEventType::ShopV2BadgeCountChanged, Listener::Bind<&BaseShopV2TabContentView::OnBadgeCountChanged>(this));
  // Cleared even when the bus is already gone, so a later call does nothing.
  m_subscribed = false;
}

void BaseShopV2TabContentView::OnDestroy() { Unsubscribe(); }

std::string ShopV2_EggTreasureTabContentView::GetScrollViewElement(const QVScrollViewElementData& item) {
  (void)item;
  // Every item uses the same template, whatever its data; InitList also uses it for the anchored
  // view.
  return EggTreasureItemPrefab;
}

}  // namespace ashvale
