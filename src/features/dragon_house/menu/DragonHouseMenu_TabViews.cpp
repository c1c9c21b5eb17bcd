/*
 * Drives the tab buttons of the house menu and the scrolling content behind them. A button reports
 * its tap through a callback and changes its look only when OnTabChanged tells it to. A content
 * view takes its items from the manager in Init, lays them out by row and column in ReloadContent,
 * and redraws in Refresh when it is marked dirty. Buttons and content views both listen for badge
 * changes on the house's event bus and remember which bus they joined, so that they can leave it
 * again.
 */
#include "features/dragon_house/menu/DragonHouseMenu_TabViews.h"

#include <algorithm>
#include <utility>

#include "features/dragon_house/menu/Component_UGUI_ModalDragonHouse_ModalDefinition.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/scroll/QVScrollViewElement.h"
#include "ui/widgets/UIUtils.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using Events = SystemEventManager<SystemEventType>;
using Listener = Events::SystemEventListener;
using TabType = DragonHouseMenu_Manager::TabType;

// Asked for anew on each call, because the bus can be absent or replaced; callers test for null.
Events* HouseBus() {
  return DragonHouseManager::Services().EventBus();
}

// The manager owns its item data for the life of the process; the list only refers to them.
std::shared_ptr<QVScrollViewElementData> Refer(QVScrollViewElementData* item) {
  // The empty deleter keeps the shared pointer from freeing an item that it does not own.
  return std::shared_ptr<QVScrollViewElementData>(item, [](QVScrollViewElementData*) {});
}

}  // namespace

// Render builds the localisation key from this name, such as "Dialogs/Shop", so changing a string
// here changes the key that is looked up.
const char* DragonHouseMenuTabName(TabType tab) {
  switch (tab) {
    case TabType::Inventory:
      return "Inventory";
    case TabType::Gacha:
      return "Gacha";
    case TabType::DailyDeals:
      return "DailyDeals";
    case TabType::Shop:
      return "Shop";
    case TabType::IAP:
      return "IAP";
    case TabType::NUM_BEHAVIORS:
      return "NUM_BEHAVIORS";
  }
  return "NUM_BEHAVIORS";
}

// --- DragonHouseMenu_TabView

void DragonHouseMenu_TabView::Init(TabType tab, OnTap onTap) {
  _tabType = tab;
  _onTap = std::move(onTap);
  Render();
  // Makes a second Init harmless: the button ends up with one subscription, not two.
  Unsubscribe();
  if (Events* bus = HouseBus()) {
    bus->Subscribe(SystemEventType::DragonHouseBadgeCountChanged,
                   Listener::Bind<&DragonHouseMenu_TabView::OnBadgeCountChanged>(this));
    m_bus = bus;
  }
}

void DragonHouseMenu_TabView::Unsubscribe() {
  // The remembered pointer is used only if it is still the current bus; one that was replaced may
  // be gone, so it is just forgotten.
  if (m_bus && m_bus == HouseBus())
    m_bus->Unsubscribe(SystemEventType::DragonHouseBadgeCountChanged,
                       Listener::Bind<&DragonHouseMenu_TabView::OnBadgeCountChanged>(this));
  m_bus = nullptr;
}

void DragonHouseMenu_TabView::OnDestroy() {
  Unsubscribe();
}

void DragonHouseMenu_TabView::OnBadgeCountChanged(Events::SystemEvent event) {
  (void)event;
  // The event is not read: the button asks the manager for its own count again, whichever tab
  // changed.
  Render();
}

void DragonHouseMenu_TabView::Render() {
  UIUtils::SafeSetText(Name.Get(), ScriptLocalization::Get(std::string("Dialogs/") + DragonHouseMenuTabName(_tabType)));
  const std::int32_t badges = DragonHouseMenu_Manager::GetBadgeCountForTab(_tabType);
  // A count of 0 hides the whole badge, though its label is still written.
  UIUtils::SafeSetActive(BadgeContainer, badges > 0);
  UIUtils::SafeSetText(BadgeAmountLabel.Get(), std::to_string(badges));
  UIUtils::SafeSetState(SelectedStateSwitch, _isSelected ? "selected" : "unselected");
}

// The handlers run only on a real change, and before _isSelected flips, so they still find the old
// value. Selecting a tab that is already selected just marks it seen again. Render comes last, to
// show the badge count as it is after that marking.
void DragonHouseMenu_TabView::OnTabChanged(bool active) {
  if (active == _isSelected) {
    if (active) DragonHouseMenu_Manager::MarkTabSeen(_tabType);
  } else if (active) {
    HandleSelected();
    _isSelected = true;
    DragonHouseMenu_Manager::MarkTabSeen(_tabType);
  } else {
    HandleUnselected();
    _isSelected = false;
  }
  Render();
}

void DragonHouseMenu_TabView::BT_Tap() {
  if (_onTap) _onTap(_tabType);
}

// --- DragonHouseMenu_BaseTabContentView

void DragonHouseMenu_BaseTabContentView::InitScrollView() {
  QVScrollView* list = ScrollView.Get();
  // A missing list leaves the mark unset, so a later Init tries again; an existing list is
  // initialised once only.
  if (m_scrollViewInitialized || !list) return;
  m_scrollViewInitialized = true;
  list->Initialize(*this, [](QVScrollViewElement&) {});
  // Has to be read before ApplySafeAreaAdjustment first overwrites the padding, since every later
  // adjustment starts from this value.
  if (const platform::LayoutGroup* group = ListLayoutGroup()) m_originalPadding = group->padding;
}

platform::LayoutGroup* DragonHouseMenu_BaseTabContentView::ListLayoutGroup() const {
  const QVScrollView* list = ScrollView.Get();
  if (!list) return nullptr;
  // The linear group is preferred and the grid is the fallback; the result is null when the list
  // has neither.
  if (platform::LayoutGroup* linear = list->GetHorizOrVerticalLayoutGroup()) return linear;
  return list->GridLayout();
}

void DragonHouseMenu_BaseTabContentView::Init(DragonHouseMenu_TabHost& dialog, TabType tab) {
  // Repeated calls do nothing until the mark is cleared, so a rebuild has to call ClearInit first.
  if (_isInit) return;
  InitScrollView();
  _dialog = &dialog;
  // The plain _dialog pointer cannot show that the dialog is gone; its component is kept beside it
  // for that.
  _dialogLife = &dialog.TabHostComponent();
  _tabType = tab;
  // Cleared first, so the anchor of an earlier build cannot remain if the manager sets none. It
  // must be known before ReloadContent, which compares each item with it.
  _anchoredItemData = nullptr;
  DragonHouseMenu_Manager::GetAnchoredItem(tab, _anchoredItemData);
  _visibleItems.clear();
  _visibleItems.reserve(64);
  DragonHouseMenu_Manager::GetVisibleItems(tab, &_visibleItems);
  ApplySafeAreaAdjustment();
  ReloadContent();
  OnInit();
  Subscribe();
  _isInit = true;
}

void DragonHouseMenu_BaseTabContentView::ApplySafeAreaAdjustment() {
  const DragonHouseMenu_TabHost* dialog = Dialog();
  Component_UGUI_CanvasSafeArea* safeArea = dialog ? dialog->TabSafeArea().Get() : nullptr;
  platform::LayoutGroup* group = ListLayoutGroup();
  if (!safeArea || !group || !m_originalPadding || PaddingBehavior == SafeAreaPaddingBehavior::DontAdjustPadding)
    return;
  // With an original left padding of 20 and an inset of 44, adding gives 64; subtracting gives
  // -24, which the max below raises to 0.
  const float sign = PaddingBehavior == SafeAreaPaddingBehavior::AddSafeAreaPadding ? 1.0f : -1.0f;
  const platform::RectOffset inset = safeArea->SafeAreaPadding();
  // From the padding as the layout had it: the inset is never applied twice.
  const platform::RectOffset& original = *m_originalPadding;
  group->padding = platform::RectOffset{
      std::max(0.0f, original.left + sign * inset.left), std::max(0.0f, original.right + sign * inset.right),
      std::max(0.0f, original.top + sign * inset.top), std::max(0.0f, original.bottom + sign * inset.bottom)};
}

// Without a list of its own, the call shows the items gathered by Init.
void DragonHouseMenu_BaseTabContentView::ReloadContent(const std::vector<QVScrollViewElementData*>* items) {
  QVScrollView* list = ScrollView.Get();
  if (!list) return;
  const std::vector<QVScrollViewElementData*>& shown = items ? *items : _visibleItems;
  list->Clear();
  const QVGridLayoutGroup* grid = list->UsingGrid() ? list->GridLayout() : nullptr;
  int row = 0;
  int column = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    QVScrollViewElementData* item = shown[i];
    if (!item) continue;
    // The position counts skipped null entries and the anchored item too, so they leave a gap in
    // the numbering.
    const int n = static_cast<int>(i);
    if (list->UsingGrid()) {
      if (grid && grid->constraint() == QVGridLayoutGroup::Constraint::FixedColumnCount) {
        // A count of 0 would divide by zero. With 3 columns, item 7 gets column 1 and row 2.
        const int count = std::max(1, grid->constraintCount());
        column = n % count;
        row = n / count;
      } else if (grid && grid->constraint() == QVGridLayoutGroup::Constraint::FixedRowCount) {
        // The axes are swapped here: with 2 rows, item 7 gets column 3 and row 1. A grid with no
        // fixed count leaves both at 0.
        const int count = std::max(1, grid->constraintCount());
        column = n / count;
        row = n % count;
      }
    } else if (list->BufferAxis == QVScrollView::Axis::Horizontal) {
      column = n;
    } else {
      row = n;
    }
    item->SetRow(row);
    item->SetColumn(column);
    // Without a container the anchored item goes into the list like the others.
    if (item == _anchoredItemData && AnchoredElementContainer.Get()) {
      // The anchored item stands in its container only.
      if (platform::GameObject* old = _anchoredElementView.Get()) engine().Destroy(old);
      platform::GameObject* view =
          engine().InstantiateTemplate(GetScrollViewElement(*item), &AnchoredElementContainer.Get()->transform());
      if (view)
        if (auto* element = view->GetComponent<QVScrollViewElement>()) {
          // The element gets its data before it is activated and drawn, because Render needs it.
          element->SetData(Refer(item));
          view->SetActive(true);
          element->Render();
        }
      _anchoredElementView = view;
      continue;
    }
    // Set before the element is added, so the list receives the item with its final setting.
    item->VideosAllowed = VideosAllowed;
    list->AddElement(Refer(item));
  }
  list->JumpToStart();
}

void DragonHouseMenu_BaseTabContentView::Refresh(
    const std::shared_ptr<Component_UGUI_ModalDragonHouse_ModalDefinition>& definition) {
  // Stored even when nothing is dirty, so that later calls such as the dismissal of the gem notice
  // act on the current definition.
  _modalDefinition = definition;
  if (!_isDirty) return;
  if (QVScrollView* list = ScrollView.Get()) list->Refresh();
  OnRefresh();
  // Cleared only after the list and OnRefresh are done.
  _isDirty = false;
}

void DragonHouseMenu_BaseTabContentView::Subscribe() {
  // Keeps a repeated Init from subscribing twice.
  Unsubscribe();
  if (Events* bus = HouseBus()) {
    bus->Subscribe(SystemEventType::DragonHouseBadgeCountChanged,
                   Listener::Bind<&DragonHouseMenu_BaseTabContentView::OnBadgeCountChanged>(this));
    m_bus = bus;
  }
}

void DragonHouseMenu_BaseTabContentView::Unsubscribe() {
  // The same rule as for the tab buttons: a bus that is no longer current is not touched.
  if (m_bus && m_bus == HouseBus())
    m_bus->Unsubscribe(SystemEventType::DragonHouseBadgeCountChanged,
                       Listener::Bind<&DragonHouseMenu_BaseTabContentView::OnBadgeCountChanged>(this));
  m_bus = nullptr;
}

// --- DragonHouseMenu_TabContentView

std::string DragonHouseMenu_TabContentView::GetStoreType() const {
  switch (_tabType) {
    case TabType::Inventory:
      return "dh_inventory";
    case TabType::Gacha:
      return "dh_gacha";
    case TabType::DailyDeals:
      return "dh_dailydeals";
    case TabType::Shop:
      return "dh_shop";
    case TabType::IAP:
      return "dh_iap";
    case TabType::NUM_BEHAVIORS:
      // No real tab, so it leaves the switch and gets an empty store type.
      break;
  }
  return std::string();
}

std::string DragonHouseMenu_TabContentView::GetScrollViewElement(const QVScrollViewElementData& item) {
  (void)item;
  // Every item uses the same template, whatever its data.
  return ItemTemplate;
}

}  // namespace ashvale
