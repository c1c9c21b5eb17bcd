/*
 * Builds the tabbed shop's object trees in code: the item elements of the tabs, the icon that
 * flies to the basket, and the dialog with its tabs, baskets, celebration and information popup. A
 * tree is registered with the engine as a name and a builder, which creates the children, adds the
 * view component and points the view's fields and the buttons' listeners at them. A name that is
 * already registered keeps its first builder. Within a builder the order matters, since later
 * steps find children by the names that earlier steps gave them.
 */
#include "game/shopv2/ShopV2Templates.h"

#include <functional>
#include <string>
#include <utility>

#include "game/shop/Component_UGUI_ModalShopV2.h"
#include "game/shop/ShopV2TabViews.h"
#include "game/shopv2/ShopV2GemItemViews.h"
#include "game/shopv2/ShopV2ItemInfoView.h"
#include "game/shopv2/ShopV2ItemViews.h"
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

// Short names for the shared piece builders. They are function pointers, which carry no default
// arguments, so a call must pass every argument.
constexpr auto Label = &template_pieces::EngineLabel;
constexpr auto Button = &template_pieces::EngineButton;
constexpr auto Switch = &template_pieces::EngineStateSwitch;

// The parts every item element has: labels, switches, count, rays, the icon and the buy button.
template <class View>
View* ItemElement(platform::GameObject& root, bool withIcon = true) {
  // The frame gives the root its rect and size before the view and the children are added. The tap
  // is bound through the concrete View type, because the views declare their own BT_Tap.
  ShopV2Templates::ItemElementFrame(root);
  auto* view = root.AddComponent<View>();
  ShopV2Templates::ItemElementParts(root, *view, Bound<&View::BT_Tap>(view), withIcon);
  return view;
}

// Compiles only for a view that has BT_ItemInfoPressed; the build and boutique views declare none,
// so their templates go without this button.
template <class View>
void InfoButton(platform::GameObject& root, View* view) {
  ShopV2Templates::ItemInfoButton(root, Bound<&View::BT_ItemInfoPressed>(view));
}

void SeasonalWidgets(ShopV2SeasonalOfferWidgets& widgets, platform::GameObject& root) {
  // The container is made by ItemElementParts and its lookup is not tested for null, so this must
  // run after ItemElement on the same root. Whatever is placed inside it is shown and hidden with
  // it.
  platform::GameObject& container = root.transform().Find("SeasonalOfferContainer")->gameObject();
  widgets.HeaderContainer = &EngineChild(container, "HeaderContainer", 0.0f, 30.0f, 200.0f, 40.0f);
  platform::GameObject& badge = EngineChild(container, "SeasonalOfferBadgeContainer", 110.0f, 0.0f, 60.0f, 60.0f);
  widgets.SeasonalOfferBadgeContainer = &badge;
  widgets.SeasonalOfferPercentageOffLabel = Label(badge, "SeasonalOfferPercentageOffLabel", 0.0f, 0.0f);
  widgets.SeasonalOfferTimerLabel = Label(container, "SeasonalOfferTimerLabel", 0.0f, 0.0f);
}

// A gem pack: the item element without its world icon's cost switch, with the pack's labels, the
// subscription switch, two description texts, the value badge and five bonus slots.
template <class View>
View* GemElement(platform::GameObject& root) {
  auto* view = ItemElement<View>(root);
  view->NameSubheader = Label(root, "NameSubheader", 0.0f, 170.0f);
  view->GemAmountLabel = Label(root, "GemAmountLabel", 0.0f, -60.0f);
  // The price label goes inside the buy button that ItemElement has just created, so the lookup by
  // name depends on that call coming first.
  platform::GameObject& buy = root.transform().Find(ShopV2Templates::kBuyButton)->gameObject();
  view->PriceLabel = Label(buy, "PriceLabel", 0.0f, 0.0f);
  view->SubscriptionStateSwitch = Switch(root, "SubscriptionStateSwitch", {"subscription", "oneTime"});
  for (const char* name : {"Description_0", "Description_1"}) view->Description.emplace_back(Label(root, name, 0.0f, 60.0f));
  platform::GameObject& badge = EngineChild(root, "ValueMultiplierBadgeContainer", 110.0f, 150.0f, 60.0f, 60.0f);
  badge.SetActive(false);
  view->ValueMultiplierBadgeContainer = &badge;
  view->ValueMultiplierBadgeLabel = Label(badge, "ValueMultiplierBadgeLabel", 0.0f, 0.0f);
  platform::GameObject& bonus = EngineChild(root, "BonusObjects", 0.0f, -100.0f, 280.0f, 60.0f);
  // Bound takes the method as a template argument, so a slot's index cannot be passed to one
  // shared method and each slot has its own. If k_bonusSlots grows, this list and the names below
  // must grow too, or the last entries stay empty.
  const platform::SerialEvent<>::Listener presses[ShopV2_GemItemView::k_bonusSlots] = {
      Bound<&View::BT_BonusItemInfoPressed_1>(view), Bound<&View::BT_BonusItemInfoPressed_2>(view),
      Bound<&View::BT_BonusItemInfoPressed_3>(view), Bound<&View::BT_BonusItemInfoPressed_4>(view),
      Bound<&View::BT_BonusItemInfoPressed_5>(view)};
  const char* names[ShopV2_GemItemView::k_bonusSlots] = {"Bonus_0", "Bonus_1", "Bonus_2", "Bonus_3", "Bonus_4"};
  for (std::size_t i = 0; i < ShopV2_GemItemView::k_bonusSlots; ++i) {
    // The slots sit at x -120, -60, 0, 60 and 120; at 56 wide, that leaves a gap of 4 between
    // neighbours.
    platform::GameObject& slot = EngineChild(bonus, names[i], -120.0f + 60.0f * static_cast<float>(i), 0.0f, 56.0f, 56.0f);
    slot.AddComponent<platform::Image>();
    slot.AddComponent<platform::Button>()->onClick().AddListener(presses[i]);
    platform::GameObject& icon = EngineChild(slot, "Icon", 0.0f, 0.0f, 56.0f, 56.0f);
    // The icon starts hidden, so a slot without a bonus does not show an empty picture.
    icon.SetActive(false);
    ShopV2_GemItemView::BonusObject object;
    object.Icon = icon.AddComponent<Component_UGUI_DrawnObjectIcon>();
    // The count sits in the slot's lower right corner, inside the slot, clear of its neighbour.
    platform::TextLabel* quantity = Label(slot, "Quantity", 14.0f, -14.0f);
    // Centred at (14, -14) with a side of 28, the label covers 0 to 28 across and 0 to -28 down,
    // which is exactly the lower right quarter of the 56 slot.
    if (auto* rect = quantity->gameObject().GetComponent<platform::RectTransform>()) rect->SetSizeDelta({28.0f, 28.0f});
    object.Quantity = quantity;
    view->BonusObjects.push_back(object);
  }
  return view;
}

// Makes registration repeatable: a second call with the same name does nothing and drops its
// builder. RegisterItemTemplates relies on this, because both Register and RegisterShopDialog call
// it.
void Once(platform::Engine& engine, const char* name, std::function<void(platform::GameObject&)> build) {
  if (!engine.HasTemplate(name)) engine.RegisterTemplate(name, std::move(build));
}

void RegisterItemTemplates(platform::Engine& engine) {
  Once(engine, ShopV2_EggTreasureTabContentView::k_itemTemplate, [](platform::GameObject& root) {
    InfoButton(root, ItemElement<ShopV2_EggTreasureItemView>(root));
  });
  Once(engine, ShopV2_EggTreasureTabContentView::k_seasonalItemTemplate, [](platform::GameObject& root) {
    // The view is kept in a variable because the info button and the seasonal widgets both need
    // it, and both must follow ItemElement.
    auto* view = ItemElement<ShopV2_EggTreasureItemView_SeasonalOffer>(root);
    InfoButton(root, view);
    SeasonalWidgets(view->Seasonal, root);
  });
  Once(engine, ShopV2_BuildTabContentView::k_itemTemplate,
       [](platform::GameObject& root) { ItemElement<ShopV2_BuildItemView>(root); });
  // The seasonal building has the ordinary element plus the widgets in its container, and no info
  // button, like the plain building.
  Once(engine, ShopV2_BuildTabContentView::k_seasonalItemTemplate, [](platform::GameObject& root) {
    SeasonalWidgets(ItemElement<ShopV2_BuildItemView_SeasonalOffer>(root)->Seasonal, root);
  });
  Once(engine, ShopV2_BoutiqueTabContentView::k_itemTemplate,
       [](platform::GameObject& root) { ItemElement<ShopV2_BoutiqueItemView>(root); });
  Once(engine, ShopV2_VavuTabContentView::k_itemTemplate,
       [](platform::GameObject& root) { InfoButton(root, ItemElement<ShopV2_VavuItemView>(root)); });
  Once(engine, ShopV2_VavuTabContentView::k_mysteryItemTemplate, [](platform::GameObject& root) {
    // The mystery slot uses the same view class as the paid slots; what sets its template apart is
    // the list of checks.
    auto* view = ItemElement<ShopV2_VavuItemView>(root);
    InfoButton(root, view);
    platform::GameObject& checks = EngineChild(root, "MysteryItemSoldChecks", 0.0f, -60.0f, 200.0f, 40.0f);
    // The order matters: the view lights the checks from the front of this list, so they must be
    // added in the order they should fill.
    for (const char* name : {"Check_0", "Check_1", "Check_2"})
      view->MysteryItemSoldChecks.push_back(Switch(checks, name, {"Locked", "Unlocked"}));
  });
  Once(engine, ShopV2_GemTabContentView::k_itemTemplate, [](platform::GameObject& root) { GemElement<ShopV2_GemItemView>(root); });
  Once(engine, ShopV2_GemTabContentView::k_subscriptionItemTemplate,
       [](platform::GameObject& root) { GemElement<ShopV2_GemItemView_Subscription>(root); });
  Once(engine, ShopV2_GemTabContentView::k_seasonalItemTemplate, [](platform::GameObject& root) {
    // The gem view carries the same widget struct as the egg and building views, so one function
    // fills all three.
    SeasonalWidgets(GemElement<ShopV2_GemItemView_SeasonalOffer>(root)->Seasonal, root);
  });
  // The icon that flies from the list into the basket.
  Once(engine, ShopV2Templates::kPurchaseDooberTemplate, [](platform::GameObject& root) {
    // The root's rect and the picture inside share one size, so the icon fills the flying object.
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({120.0f, 120.0f});
    auto* doober = root.AddComponent<QVDoober>();
    doober->MatchObjectView = EngineChild(root, "MatchObjectView", 0.0f, 0.0f, 120.0f, 120.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    // The flight component drives the doober through this pointer, so the doober is created first
    // and handed over here.
    root.AddComponent<ShopV2_PurchaseDoober>()->Doober = doober;
  });
}

// A tab's timer, just above its list (which starts at the content's top) and below the tabs; it
// takes no taps, so the items' info buttons under its ends stay the player's.
platform::TextLabel* TimerLabel(platform::GameObject& content, const char* name) {
  // The content is 1200 high, so its top edge is at y 600 and the label's centre lies 30 above it.
  platform::TextLabel* label = Label(content, name, 0.0f, 630.0f);
  label->SetRaycastTarget(false);
  return label;
}

// The list of a tab's content: a grid of three columns, vertical, or one horizontal row.
QVScrollView* List(platform::GameObject& content, bool row) {
  platform::GameObject* holder = content.engine().CreateGameObject("Content", &content.transform());
  auto* rect = holder->AddComponent<platform::RectTransform>();
  // Anchored to the full width of the top edge with its pivot at the top, the holder keeps its
  // upper edge in place and grows downwards. The zero size below adds nothing to the anchored
  // width, and the fitter supplies the height.
  rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rect->SetPivot({0.5f, 1.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
  // The height must come from the grid's preferred size, since the number of items is not known
  // here and the scroll view moves this holder.
  holder->AddComponent<platform::ContentSizeFitter>()->verticalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
  auto* grid = holder->AddComponent<QVGridLayoutGroup>();
  grid->SetConstraint(row ? QVGridLayoutGroup::Constraint::FixedRowCount : QVGridLayoutGroup::Constraint::FixedColumnCount);
  // Three columns of 300 with two gaps of 20 take 940, which fits the content's width of 1000.
  grid->SetConstraintCount(row ? 1 : 3);
  // This must stay equal to the size in ItemElementFrame, or the cells and the elements in them
  // would disagree.
  grid->SetCellSize({300.0f, 360.0f});
  grid->SetSpacing({20.0f, 20.0f});
  auto* scroll = content.AddComponent<QVScrollView>();
  scroll->content = rect;
  // Exactly one direction scrolls, matching the grid's constraint: a single row moves sideways,
  // and a grid of columns moves vertically.
  scroll->horizontal = row;
  scroll->vertical = !row;
  scroll->_useGridLayoutGroup = true;
  scroll->_gridLayoutGroup = grid;
  // Whole lines beyond each edge: a buffer that splits a line of three adds and removes that line
  // again every frame once a fling has stopped.
  scroll->BufferElements = row ? 4 : 6;
  return scroll;
}

// A tab of the bar with its content view, made by `contentView` on the content object.
Component_UGUI_ModalShopV2::ShopV2Tab Tab(platform::GameObject& bar, platform::GameObject& contents, const char* id,
                                         float x, const std::function<BaseShopV2TabContentView*(platform::GameObject&)>& contentView) {
  platform::GameObject& tabObject = EngineChild(bar, id, x, 0.0f, 160.0f, 100.0f);
  tabObject.AddComponent<platform::Image>();
  auto* tabView = tabObject.AddComponent<ShopV2TabView>();
  tabObject.AddComponent<platform::Button>()->onClick().AddListener(Bound<&ShopV2TabView::BT_Tap>(tabView));
  tabView->Name = Label(tabObject, "Name", 0.0f, 0.0f);
  platform::GameObject& badge = EngineChild(tabObject, "BadgeContainer", 60.0f, 40.0f, 40.0f, 40.0f);
  // The badge starts hidden, so a tab shows no count before one has been worked out.
  badge.SetActive(false);
  tabView->BadgeContainer = &badge;
  tabView->BadgeAmountLabel = Label(badge, "BadgeAmountLabel", 0.0f, 0.0f);
  tabView->SelectedStateSwitch = Switch(tabObject, "SelectedStateSwitch", {"selected", "unselected"});

  // The contents of all tabs take the same place and size and would overlap if shown together. The
  // temporary string lives until the call ends, which is long enough for its c_str().
  platform::GameObject& content = EngineChild(contents, (std::string("Content_") + id).c_str(), 0.0f, 0.0f, 1000.0f, 1200.0f);
  BaseShopV2TabContentView* view = contentView(content);
  // Deactivated once the content view has been built, so that no tab's content shows until a tab
  // is selected.
  content.SetActive(false);
  return Component_UGUI_ModalShopV2::ShopV2Tab{id, tabView, view};
}

BaseShopV2TabContentView* EggTreasureContent(platform::GameObject& content, bool eggs) {
  QVScrollView* list = List(content, false);
  auto* view = content.AddComponent<ShopV2_EggTreasureTabContentView>();
  // Eggs and treasures share one view class, and this flag is what tells the two tabs apart.
  view->IsEggTab = eggs;
  view->ScrollView = list;
  view->PaddingBehavior = BaseShopV2TabContentView::SafeAreaPaddingBehavior::AddSafeAreaPadding;
  return view;
}

BaseShopV2TabContentView* BuildContent(platform::GameObject& content) {
  QVScrollView* list = List(content, false);
  auto* view = content.AddComponent<ShopV2_BuildTabContentView>();
  view->ScrollView = list;
  view->PaddingBehavior = BaseShopV2TabContentView::SafeAreaPaddingBehavior::AddSafeAreaPadding;
  return view;
}

BaseShopV2TabContentView* BoutiqueContent(platform::GameObject& content) {
  QVScrollView* list = List(content, false);
  auto* view = content.AddComponent<ShopV2_BoutiqueTabContentView>();
  view->ScrollView = list;
  // Unlike the egg, build and gem tabs, this one leaves PaddingBehavior at its default.
  view->BoutiqueTimerText = TimerLabel(content, "BoutiqueTimerText");
  return view;
}

// The timed shop: the paid slots in a row, the mystery slot anchored beside them.
BaseShopV2TabContentView* VavuContent(platform::GameObject& content) {
  // The only tab here that asks for a row, so its list scrolls sideways.
  QVScrollView* list = List(content, true);
  auto* view = content.AddComponent<ShopV2_VavuTabContentView>();
  view->ScrollView = list;
  // The container has the size of one item cell, 300 by 360, so the mystery element fills it
  // exactly.
  view->AnchoredElementContainer = &EngineChild(content, "AnchoredElementContainer", 0.0f, -400.0f, 300.0f, 360.0f);
  view->VavuWorldIcon = &EngineChild(content, "VavuWorldIcon", -380.0f, 520.0f, 160.0f, 160.0f);
  view->VavuTimerText = TimerLabel(content, "VavuTimerText");
  return view;
}

// The gem packs in a grid, the subscription anchored above them, the cannot-afford banner and the
// fade group of the content. The grid's first row starts below the anchored element (its height
// and one spacing), so the subscription never covers a pack.
BaseShopV2TabContentView* GemContent(platform::GameObject& content) {
  constexpr float kAnchoredHeight = 360.0f;
  constexpr float kAnchoredTop = 600.0f;  // the content's top edge
  QVScrollView* list = List(content, false);
  // The padding comes to 360 + 20 = 380, which puts the first row's top at y 600 - 380 = 220. It
  // reads the spacing set in List, so changing that moves the row along with the gap.
  if (QVGridLayoutGroup* grid = list->GridLayout()) grid->padding.top = kAnchoredHeight + grid->spacing().y;
  auto* view = content.AddComponent<ShopV2_GemTabContentView>();
  view->ScrollView = list;
  view->PaddingBehavior = BaseShopV2TabContentView::SafeAreaPaddingBehavior::AddSafeAreaPadding;
  // The centre is 600 - 180 = 420, so the container reaches from 600 down to 240 and ends 20 above
  // the first row of packs.
  view->AnchoredElementContainer = &EngineChild(content, "AnchoredElementContainer", 0.0f,
                                                kAnchoredTop - kAnchoredHeight / 2.0f, 300.0f, kAnchoredHeight);
  view->CanvasGroup = content.AddComponent<platform::CanvasGroup>();
  platform::GameObject& banner = EngineChild(content, "RedirectPopupContainer", 0.0f, 520.0f, 800.0f, 120.0f);
  banner.SetActive(false);
  view->RedirectPopupContainer = &banner;
  Label(banner, "RedirectPopupText", 0.0f, 0.0f)->SetText("");
  // The button is as large as the banner, so a tap anywhere on it dismisses it.
  Button(banner, "Dismiss", 0.0f, 0.0f, 800.0f, 120.0f, Bound<&ShopV2_GemTabContentView::BT_OnRedirectPopupDismissed>(view));
  return view;
}

}  // namespace

// Registers the plain egg and treasure element under another name, with or without the world icon.
// The flag is captured by value because the builder outlives this call. If the name is taken, the
// existing template stays and withIcon has no effect.
void ShopV2Templates::RegisterEggTreasureItem(platform::Engine& engine, const std::string& name, bool withIcon) {
  Once(engine, name.c_str(), [withIcon](platform::GameObject& root) {
    InfoButton(root, ItemElement<ShopV2_EggTreasureItemView>(root, withIcon));
  });
}

// The tabs below are 170 apart and 160 wide, leaving 10 between them; a new tab has to fit the
// same spacing within the bar's width of 1000.
void ShopV2Templates::Register(platform::Engine& engine) {
  RegisterItemTemplates(engine);
  // The boutique's tab shows only while a boutique runs; the gem tab opens only with the store ready.
  RegisterShopDialog(engine, Component_UGUI_ModalShopV2::ModalDefinition::k_prefabName,
                     {{"Tab_Vavu", -420.0f, VavuContent},
                      {"Tab_Eggs", -250.0f, [](platform::GameObject& c) { return EggTreasureContent(c, true); }},
                      {"Tab_Treasure", -80.0f, [](platform::GameObject& c) { return EggTreasureContent(c, false); }},
                      {"Tab_Build", 90.0f, BuildContent},
                      {"Tab_Boutique", 260.0f, BoutiqueContent},
                      {"Tab_Gems", 430.0f, GemContent}});
}

void ShopV2Templates::RegisterShopDialog(platform::Engine& engine, const std::string& name, std::vector<TabSpec> tabs) {
  RegisterItemTemplates(engine);
  // An existing dialog of this name is kept, and the tabs passed in are then ignored. The item
  // templates are ensured before this test, so they exist either way.
  if (engine.HasTemplate(name)) return;
  // The tabs are moved into the builder because it runs after this call has returned. It reads
  // them without changing them, so the dialog can be built again from the same list.
  engine.RegisterTemplate(name, [tabs = std::move(tabs)](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->Stretch();
    auto* dialog = root.AddComponent<Component_UGUI_ModalShopV2>();
    dialog->SafeArea = root.AddComponent<Component_UGUI_CanvasSafeArea>();
    Button(root, kCloseButton, 460.0f, 860.0f, 100.0f, 100.0f, Bound<&Component_UGUI_ModalShopV2::Close>(dialog));
    platform::GameObject& bar = EngineChild(root, "Tabs", 0.0f, 700.0f, 1000.0f, 120.0f);
    dialog->TabCloudSwitch = Switch(bar, "TabCloudSwitch", {"3-", "4+"});
    platform::GameObject& contents = EngineChild(root, "Contents", 0.0f, -40.0f, 1000.0f, 1200.0f);
    // The dialog's tabs keep the order of the specs, while their place on the bar comes from x
    // alone. The bar and the contents must already exist, as each tab adds a child to both.
    for (const ShopV2Templates::TabSpec& tab : tabs) dialog->ShopTabs.push_back(Tab(bar, contents, tab.id.c_str(), tab.x, tab.content));
    // The basket: widgets of one, two and three slots; the one whose size fits the count shows.
    platform::GameObject& baskets = EngineChild(root, "Baskets", -380.0f, -820.0f, 300.0f, 120.0f);
    dialog->BasketTweenRoot = &baskets;
    dialog->Baskets = template_pieces::EngineBasketWidgets<Component_UGUI_ModalShopV2::ShopV2Basket>(baskets, "Slot_");
    // The button has the size of the whole basket area, so a tap on any of the widgets reaches the
    // same handler.
    Button(baskets, "BasketButton", 0.0f, 0.0f, 300.0f, 120.0f, Bound<&Component_UGUI_ModalShopV2::BT_BasketTap>(dialog));
    platform::GameObject& tooltip = EngineChild(root, "BasketTooltipContainer", -300.0f, -660.0f, 400.0f, 160.0f);
    // The tooltip starts hidden; its dismiss button covers it completely, so a tap anywhere on it
    // closes it.
    tooltip.SetActive(false);
    dialog->BasketTooltipContainer = &tooltip;
    dialog->BasketTooltipText = Label(tooltip, "BasketTooltipText", 0.0f, 0.0f);
    Button(tooltip, "Dismiss", 0.0f, 0.0f, 400.0f, 160.0f, Bound<&Component_UGUI_ModalShopV2::BT_BasketTooltipDismiss>(dialog));
    // The dialog holds the template's name rather than an object, so that template must be
    // registered under it; RegisterItemTemplates, called before the dialog is registered, sees to
    // that.
    dialog->PurchaseDooberTemplate = kPurchaseDooberTemplate;
    // The anchor has no size because it only marks a position.
    dialog->PurchaseDooberAnchor = &EngineChild(root, "PurchaseDooberAnchor", 0.0f, 0.0f, 0.0f, 0.0f);

    // The celebration after a gem pack is bought.
    platform::GameObject& celebration = EngineChild(root, "PurchaseCelebrationContainer", 0.0f, 0.0f, 600.0f, 600.0f);
    // The celebration is hidden from the start, since it covers the middle of the shop and would
    // otherwise be in the way of the lists.
    celebration.SetActive(false);
    dialog->PurchaseCelebrationContainer = &celebration;
    dialog->PurchaseCelebrationVfx = &EngineChild(celebration, "PurchaseCelebrationVfx", 0.0f, 0.0f, 600.0f, 600.0f);
    dialog->PurchaseCelebrationText = Label(celebration, "PurchaseCelebrationText", 0.0f, -200.0f);
    // The same pair of doober and flight component as in the flying icon's template, but built as
    // part of the dialog and larger, at 200 instead of 120.
    platform::GameObject& celebrationDoober = EngineChild(celebration, "PurchaseCelebrationDoober", 0.0f, 0.0f, 200.0f, 200.0f);
    auto* qvDoober = celebrationDoober.AddComponent<QVDoober>();
    qvDoober->MatchObjectView = EngineChild(celebrationDoober, "MatchObjectView", 0.0f, 0.0f, 200.0f, 200.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    auto* celebrationFlight = celebrationDoober.AddComponent<ShopV2_PurchaseDoober>();
    celebrationFlight->Doober = qvDoober;
    dialog->PurchaseCelebrationDoober = celebrationFlight;
    // The tap area matches the container's 600 by 600, so a tap anywhere on the celebration is
    // handled.
    Button(celebration, "PurchaseCelebrationTap", 0.0f, 0.0f, 600.0f, 600.0f, Bound<&Component_UGUI_ModalShopV2::BT_PurchaseCelebrationTap>(dialog));

    // The item information popup.
    platform::GameObject& info = EngineChild(root, "ItemInfoPopUp", 0.0f, 0.0f, 700.0f, 800.0f);
    auto* infoView = info.AddComponent<ShopV2_ItemInfoView>();
    // The view sits on the very object that it treats as its container, so both are found or lost
    // together.
    infoView->Container = &info;
    platform::GameObject& infoIcon = EngineChild(info, "Icon", 0.0f, 200.0f, 240.0f, 240.0f);
    infoView->Icon = infoIcon.AddComponent<Component_UGUI_DrawnObjectIcon>();
    infoView->Title = Label(info, "Title", 0.0f, 360.0f);
    infoView->Name = Label(info, "Name", 0.0f, 60.0f);
    infoView->Rarity = Label(info, "Rarity", 0.0f, 10.0f);
    infoView->Description = Label(info, "Description", 0.0f, -80.0f);
    // The buy press goes to the popup's own view, whereas the close press further down goes to the
    // dialog. The button's name repeats the item elements' one, but it sits under a different
    // parent.
    platform::GameObject& infoBuy = Button(info, kBuyButton, 0.0f, -300.0f, 260.0f, 80.0f, Bound<&ShopV2_ItemInfoView::BT_Buy>(infoView));
    infoView->CostText.push_back(Label(infoBuy, "CostText", 0.0f, 0.0f));
    infoView->CostSwitch = Switch(infoBuy, "CostSwitch", {"Emblems", "Stone", "Premium"});
    Button(info, kCloseButton, 300.0f, 360.0f, 80.0f, 80.0f, Bound<&Component_UGUI_ModalShopV2::BT_ItemInfoClose>(dialog));
    // Hidden only after its parts are in place; the dialog keeps the view and can fill it before
    // showing it.
    info.SetActive(false);
    dialog->ItemInfoPopUp = infoView;
  });
}

// Makes the file-local builder available to code that sets up a gem tab without the whole dialog.
BaseShopV2TabContentView* ShopV2Templates::GemTabContent(platform::GameObject& content) { return GemContent(content); }

// Gives the vertical grid of three columns; the single row stays internal to the timed shop's tab.
QVScrollView* ShopV2Templates::TabList(platform::GameObject& content) { return List(content, false); }

void ShopV2Templates::ItemElementFrame(platform::GameObject& root) {
  constexpr platform::Vector2 kSize{300.0f, 360.0f};
  root.AddComponent<platform::RectTransform>()->SetSizeDelta(kSize);
  auto* layout = root.AddComponent<platform::LayoutElement>();
  // Minimum and preferred size are the same, so a layout group cannot squeeze the element below
  // its cell of 300 by 360.
  layout->minWidth = layout->preferredWidth = kSize.x;
  layout->minHeight = layout->preferredHeight = kSize.y;
}

// Fills the fields of the common base class, so it serves any shop element. The buy listener
// arrives already bound, because the base reference does not tell which view's tap to call.
void ShopV2Templates::ItemElementParts(platform::GameObject& root, BaseShopScrollViewElement& element,
                                       platform::SerialEvent<>::Listener buy, bool withIcon) {
  BaseShopScrollViewElement* view = &element;
  view->Name = Label(root, "Name", 0.0f, 140.0f);
  view->Details = Label(root, "Details", 0.0f, 100.0f);
  view->LockedStarCount = Label(root, "LockedStarCount", 0.0f, 0.0f);
  // The states in these switches are plain strings that the views select by name, as with
  // "remaining" and "soldout" in their Render methods. A name changed here must be changed there
  // as well.
  view->LockedSwitch = Switch(root, "LockedSwitch", {"Locked", "TapToUnlock", "Unlocked"});
  view->RaritySwitch = Switch(root, "RaritySwitch", {"Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythical", "Premium", "Event"});
  view->SoldOutSwitch = Switch(root, "SoldOutSwitch", {"remaining", "soldout"});
  platform::GameObject& count = EngineChild(root, "ItemCount", 0.0f, -100.0f, 200.0f, 40.0f);
  // The label sits on the count object itself, not on a child, because SetCountLabel looks for it
  // with GetComponent on that very object.
  count.AddComponent<platform::TextLabel>();
  view->ItemCount = &count;
  view->ItemRemainingBadge = &EngineChild(root, "ItemRemainingBadge", 100.0f, -100.0f, 40.0f, 40.0f);
  view->PremiumRaysVfx = &EngineChild(root, "PremiumRaysVfx", 0.0f, 40.0f, 200.0f, 200.0f);
  // Without the icon WorldIconView stays unset, so code that uses it has to allow for an empty
  // handle.
  if (withIcon) {
    platform::GameObject& icon = EngineChild(root, "WorldIconView", 0.0f, 40.0f, 180.0f, 180.0f);
    icon.SetActive(false);
    view->WorldIconView = icon.AddComponent<Component_UGUI_DrawnObjectIcon>();
  }
  // The name is part of the contract: GemElement finds this button by it to place the price label
  // inside.
  platform::GameObject& buyButton = Button(root, ShopV2Templates::kBuyButton, 0.0f, -150.0f, 240.0f, 70.0f, std::move(buy));
  view->Cost = Label(buyButton, "Cost", 0.0f, 0.0f);
  view->CostIconSwitch = Switch(buyButton, "CostIconSwitch", {"Emblems", "Stone", "Premium"});
  // Created for every item element, seasonal or not. SeasonalWidgets finds it by this name, and
  // the seasonal views switch it on or off according to their item.
  view->SeasonalOfferContainer = &EngineChild(root, "SeasonalOfferContainer", 0.0f, 170.0f, 200.0f, 40.0f);
}

// At (120, 150) with a side of 50, the button reaches x 145 and y 175, just inside the upper right
// corner of the 300 by 360 element, whose edges lie at 150 and 180.
void ShopV2Templates::ItemInfoButton(platform::GameObject& root, platform::SerialEvent<>::Listener info) {
  Button(root, ShopV2Templates::kInfoButton, 120.0f, 150.0f, 50.0f, 50.0f, std::move(info));
}

}  // namespace ashvale
