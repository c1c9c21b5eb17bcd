/*
 * Builds the house menu's object tree in code and registers it with the engine as templates, one
 * for the dialog and one for a list item. The dialog builder creates the dialog component on the
 * root first, then hangs tabs, basket, celebration and pop-up below it, storing each piece in the
 * dialog's fields and binding buttons to its methods. Each tab is a button in the bar plus a page
 * with its own scroll list, returned together as one reference. Pages and overlays start inactive.
 * Objects that others point to must be built before them, such as the basket, which is the target
 * of the celebration's flight.
 */
#include <functional>
#include <initializer_list>
#include <string>

#include "features/dragon_house/DragonHouse_Component_Basket.h"
#include "features/dragon_house/menu/Component_UGUI_ModalDragonHouse.h"
#include "features/dragon_house/menu/DragonHouseMenu_InventoryTab.h"
#include "features/dragon_house/menu/DragonHouseMenu_ItemViews.h"
#include "features/dragon_house/menu/DragonHouseMenu_ShopTabTemplates.h"
#include "features/dragon_house/menu/DragonHouseMenu_TabViews.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/QVDoober.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;
using TabType = DragonHouseMenu_Manager::TabType;

// These are function pointers, so a call has to spell out every argument: default arguments do not
// apply through a pointer. Each name must also stand for a single function, or auto could not
// deduce its type.
constexpr auto Label = &template_pieces::EngineLabel;
constexpr auto Button = &template_pieces::EngineButton;
constexpr auto Switch = &template_pieces::EngineStateSwitch;

// A tab's list: a grid of three columns, or one horizontal row.
QVScrollView* List(platform::GameObject& content, bool row) {
  platform::GameObject* holder = content.engine().CreateGameObject("Content", &content.transform());
  auto* rect = holder->AddComponent<platform::RectTransform>();
  // Anchored along the parent's top edge over its full width, with the pivot at the top, so added
  // rows make the holder grow downwards while the first row stays put.
  rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rect->SetPivot({0.5f, 1.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
  holder->AddComponent<platform::ContentSizeFitter>()->verticalFit =
      platform::ContentSizeFitter::FitMode::PreferredSize;
  auto* grid = holder->AddComponent<QVGridLayoutGroup>();
  grid->SetConstraint(row ? QVGridLayoutGroup::Constraint::FixedRowCount
                          : QVGridLayoutGroup::Constraint::FixedColumnCount);
  // Three columns need 3 * 300 + 2 * 20 = 940 units, which fits the 1000 of a tab's page. A wider
  // cell or a fourth column would not fit.
  grid->SetConstraintCount(row ? 1 : 3);
  grid->SetCellSize({300.0f, 360.0f});
  grid->SetSpacing({20.0f, 20.0f});
  auto* scroll = content.AddComponent<QVScrollView>();
  scroll->content = rect;
  // The two directions exclude each other: a row moves sideways only, a grid up and down only.
  scroll->horizontal = row;
  scroll->vertical = !row;
  scroll->_useGridLayoutGroup = true;
  scroll->_gridLayoutGroup = grid;
  // For the grid, 6 elements are two full lines of three columns; for the row, 4 elements are four
  // columns.
  scroll->BufferElements = row ? 4 : 6;
  return scroll;
}

// Builds both halves of a tab, the button in the bar and the page in the contents, and ties them
// to one id. The flag row chooses the list's direction; anchored adds a place for one element that
// stands outside the list.
Component_UGUI_ModalDragonHouse::TabViewRef Tab(platform::GameObject& bar, platform::GameObject& contents, TabType id,
                                                float x, bool row, bool anchored) {
  const std::string name = std::string("Tab_") + DragonHouseMenuTabName(id);
  platform::GameObject& tabObject = EngineChild(bar, name.c_str(), x, 0.0f, 180.0f, 100.0f);
  tabObject.AddComponent<platform::Image>();
  auto* tabView = tabObject.AddComponent<DragonHouseMenu_TabView>();
  tabObject.AddComponent<platform::Button>()->onClick().AddListener(Bound<&DragonHouseMenu_TabView::BT_Tap>(tabView));
  tabView->Name = Label(tabObject, "Name", 0.0f, 0.0f);
  platform::GameObject& badge = EngineChild(tabObject, "BadgeContainer", 70.0f, 40.0f, 40.0f, 40.0f);
  // The badge starts hidden, so a tab without a count shows none.
  badge.SetActive(false);
  tabView->BadgeContainer = &badge;
  tabView->BadgeAmountLabel = Label(badge, "BadgeAmountLabel", 0.0f, 0.0f);
  tabView->SelectedStateSwitch = Switch(tabObject, "SelectedStateSwitch", {"selected", "unselected"});

  const std::string contentName = std::string("Content_") + DragonHouseMenuTabName(id);
  platform::GameObject& content = EngineChild(contents, contentName.c_str(), 0.0f, 0.0f, 1000.0f, 1200.0f);
  QVScrollView* list = List(content, row);
  // Null means there is no special view for this id, and the plain content view is added instead.
  // Either way the reference returned below holds a view.
  DragonHouseMenu_BaseTabContentView* view = AddDragonHouseShopTabContent(content, id);
  if (!view) view = content.AddComponent<DragonHouseMenu_TabContentView>();
  // InitScrollView takes no argument, so the list has to be assigned to the view before the call.
  view->ScrollView = list;
  view->InitScrollView();
  view->PaddingBehavior = DragonHouseMenu_BaseTabContentView::SafeAreaPaddingBehavior::AddSafeAreaPadding;
  // On the other tabs this handle stays empty. The container has the size of one list item, 300 by
  // 360.
  if (anchored)
    view->AnchoredElementContainer = &EngineChild(content, "AnchoredElementContainer", 0.0f, -420.0f, 300.0f, 360.0f);
  // Switched off only after everything is wired; a page is shown when its tab is made active.
  content.SetActive(false);
  return Component_UGUI_ModalDragonHouse::TabViewRef{id, tabView, view};
}

// Leaves an item template that is already registered as it is. Its size repeats the cell size set
// in List and the size of the anchored container, so the three have to change together.
void RegisterItemTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(DragonHouseMenu_TabContentView::k_itemTemplate)) return;
  engine.RegisterTemplate(DragonHouseMenu_TabContentView::k_itemTemplate, [](platform::GameObject& root) {
    constexpr platform::Vector2 kSize{300.0f, 360.0f};
    root.AddComponent<platform::RectTransform>()->SetSizeDelta(kSize);
    auto* layout = root.AddComponent<platform::LayoutElement>();
    // Minimum and preferred size are equal, which leaves a layout group no room to squeeze the
    // item.
    layout->minWidth = layout->preferredWidth = kSize.x;
    layout->minHeight = layout->preferredHeight = kSize.y;
    auto* view = root.AddComponent<DragonHouseMenu_ItemView>();
    view->Name = Label(root, "Name", 0.0f, 140.0f);
    view->Details = Label(root, "Details", 0.0f, 100.0f);
    // States are chosen by their text, so these spellings must match the names the item view sets.
    view->RaritySwitch = Switch(root, "RaritySwitch",
                                {"Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythical", "Premium", "Event"});
    platform::GameObject& icon = EngineChild(root, "WorldIconView", 0.0f, 40.0f, 180.0f, 180.0f);
    icon.SetActive(false);
    view->WorldIconView = icon.AddComponent<Component_UGUI_DrawnObjectIcon>();
  });
}

}  // namespace

// May be called again: a dialog template that exists is kept, together with the board captured at
// its registration, and the board of the later call is not used. The builder holds its own copy of
// the PlayedBoard object, since it runs after this function has returned.
void RegisterDragonHouseMenuTemplates(platform::Engine& engine, PlayedBoard board) {
  RegisterItemTemplate(engine);
  RegisterDragonHouseShopTabTemplates(engine);
  if (engine.HasTemplate(Component_UGUI_ModalDragonHouse::ModalDefinition::k_templateName)) return;
  engine.RegisterTemplate(
      Component_UGUI_ModalDragonHouse::ModalDefinition::k_templateName, [board](platform::GameObject& root) {
        root.AddComponent<platform::RectTransform>()->Stretch();
        // Created before the rest because the buttons and fields below need its pointer.
        auto* dialog = root.AddComponent<Component_UGUI_ModalDragonHouse>();
        dialog->SafeArea = root.AddComponent<Component_UGUI_CanvasSafeArea>();
        Button(root, "CloseButton", 460.0f, 860.0f, 100.0f, 100.0f,
               Bound<&Component_UGUI_ModalDragonHouse::Close>(dialog));
        Button(root, "GemHudButton", 300.0f, 860.0f, 160.0f, 80.0f,
               Bound<&Component_UGUI_ModalDragonHouse::BT_GemHudTap>(dialog));

        // The tab bar in display order; the deals stand in a row with the mystery deal anchored beside it.
        platform::GameObject& bar = EngineChild(root, "Tabs", 0.0f, 700.0f, 1000.0f, 120.0f);
        dialog->TabCloudSwitch = Switch(bar, "TabCloudSwitch", {"3-", "4+"});
        platform::GameObject& contents = EngineChild(root, "Contents", 0.0f, -40.0f, 1000.0f, 1200.0f);
        // The order of these calls is the order in ShopTabs. The buttons stand 200 apart and are
        // 180 wide, which leaves gaps of 20. The inventory tab is built like the others, then
        // passed on with the board, and the reference that comes back is the one stored.
        dialog->ShopTabs.push_back(
            DragonHouseMenu_InventoryTab(Tab(bar, contents, TabType::Inventory, -400.0f, false, false), board));
        dialog->ShopTabs.push_back(Tab(bar, contents, TabType::Gacha, -200.0f, false, false));
        dialog->ShopTabs.push_back(Tab(bar, contents, TabType::DailyDeals, 0.0f, true, true));
        dialog->ShopTabs.push_back(Tab(bar, contents, TabType::Shop, 200.0f, false, false));
        dialog->ShopTabs.push_back(Tab(bar, contents, TabType::IAP, 400.0f, false, true));

        // The basket: baskets of one, two and three icons; its tap closes the menu and places it.
        platform::GameObject& baskets = EngineChild(root, "Basket", -380.0f, -820.0f, 300.0f, 120.0f);
        // The tween root is the basket object itself, so a tween on it carries the icons, the
        // amount and the button along.
        dialog->BasketTweenRoot = &baskets;
        auto* basket = baskets.AddComponent<DragonHouse_Component_Basket>();
        basket->Baskets = template_pieces::EngineBasketWidgets<DragonHouse_Component_Basket::BasketRef>(baskets, "Icon_");
        basket->AmountText = Label(baskets, "AmountText", 120.0f, 40.0f);
        dialog->Basket = basket;
        Button(baskets, "BasketButton", 0.0f, 0.0f, 300.0f, 120.0f,
               Bound<&Component_UGUI_ModalDragonHouse::BT_BasketTap>(dialog));
        platform::GameObject& scrim = EngineChild(root, "BasketScrim", 0.0f, 0.0f, 2000.0f, 2000.0f);
        scrim.SetActive(false);
        dialog->BasketScrim = &scrim;
        // Taken about their centres, the tooltip's lower edge lies at -660 - 80 = -740 and the
        // basket's upper edge at -820 + 60 = -760, so it floats 20 above the basket.
        platform::GameObject& tooltip = EngineChild(root, "BasketTooltipContainer", -300.0f, -660.0f, 400.0f, 160.0f);
        tooltip.SetActive(false);
        dialog->BasketTooltipContainer = &tooltip;
        dialog->BasketTooltipText = Label(tooltip, "BasketTooltipText", 0.0f, 0.0f);
        Button(tooltip, "Dismiss", 0.0f, 0.0f, 400.0f, 160.0f,
               Bound<&Component_UGUI_ModalDragonHouse::BT_BasketTooltipDismiss>(dialog));

        // The celebration of a purchase: the item, its text, and the doober that flies it to the basket.
        platform::GameObject& celebration =
            EngineChild(root, "PurchaseCelebrationContainer", 0.0f, 0.0f, 600.0f, 600.0f);
        celebration.SetActive(false);
        dialog->PurchaseCelebrationContainer = &celebration;
        dialog->PurchaseCelebrationVfx =
            &EngineChild(celebration, "PurchaseCelebrationVfx", 0.0f, 0.0f, 600.0f, 600.0f);
        dialog->PurchaseCelebrationText = Label(celebration, "PurchaseCelebrationText", 0.0f, -200.0f);
        // As large as the whole container, so a tap anywhere on the celebration reaches the
        // dialog.
        Button(celebration, "PurchaseCelebrationTap", 0.0f, 0.0f, 600.0f, 600.0f,
               Bound<&Component_UGUI_ModalDragonHouse::BT_PurchaseCelebrationTap>(dialog));
        platform::GameObject& flying =
            EngineChild(celebration, "PurchaseCelebrationDoober", 0.0f, 0.0f, 200.0f, 200.0f);
        auto* doober = flying.AddComponent<QVDoober>();
        auto* icon = EngineChild(flying, "PurchaseCelebrationIcon", 0.0f, 0.0f, 200.0f, 200.0f)
                         .AddComponent<Component_UGUI_DrawnObjectIcon>();
        // The doober and the dialog share one icon: what the dialog draws for the celebration is
        // what flies. The icon is a child of the flying object and so moves with it.
        doober->MatchObjectView = icon;
        doober->Target = baskets.GetComponent<platform::RectTransform>();
        dialog->PurchaseCelebrationDoober = doober;
        dialog->PurchaseCelebrationIcon = icon;

        // The item info pop-up.
        platform::GameObject& info = EngineChild(root, "ItemInfoPopUp", 0.0f, 0.0f, 700.0f, 800.0f);
        auto* infoView = info.AddComponent<DragonHouseMenu_ItemInfoView>();
        // The view sits on the object it uses as its container, so deactivating the container
        // deactivates the view too.
        infoView->Container = &info;
        infoView->Icon =
            EngineChild(info, "Icon", 0.0f, 200.0f, 240.0f, 240.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
        infoView->Title = Label(info, "Title", 0.0f, 360.0f);
        infoView->Name = Label(info, "Name", 0.0f, 60.0f);
        infoView->Rarity = Label(info, "Rarity", 0.0f, 10.0f);
        infoView->Description = Label(info, "Description", 0.0f, -80.0f);
        // Buying goes to the pop-up's own view, which knows the item shown, while the close button
        // below goes to the dialog.
        platform::GameObject& infoBuy = Button(info, "BuyButton", 0.0f, -300.0f, 260.0f, 80.0f,
                                               Bound<&DragonHouseMenu_ItemInfoView::BT_Buy>(infoView));
        infoView->CostText.push_back(Label(infoBuy, "CostText", 0.0f, 0.0f));
        infoView->CostSwitch = Switch(infoBuy, "CostSwitch", {"Dust", "Premium", "Claim", "NONE"});
        Button(info, "CloseButton", 300.0f, 360.0f, 80.0f, 80.0f,
               Bound<&Component_UGUI_ModalDragonHouse::BT_ItemInfoClose>(dialog));
        info.SetActive(false);
        dialog->ItemInfoPopUp = infoView;
      });
}

}  // namespace ashvale
