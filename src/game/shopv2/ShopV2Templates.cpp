#include "game/shopv2/ShopV2Templates.h"

#include <string>

#include "economy/shop/Component_UGUI_ModalShopV2.h"
#include "economy/shop/ShopV2TabViews.h"
#include "game/shopv2/ShopV2ItemViews.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollView.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;

platform::TextLabel* Label(platform::GameObject& parent, const char* name, float x, float y) {
  return EngineChild(parent, name, x, y, 260.0f, 50.0f).AddComponent<platform::TextLabel>();
}

platform::GameObject& Button(platform::GameObject& parent, const char* name, float x, float y, float width,
                             float height, platform::SerialEvent<>::Listener onClick) {
  platform::GameObject& child = EngineChild(parent, name, x, y, width, height);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(onClick);
  return child;
}

// A state switch over one child object per state, named after the state.
StateSwitch* Switch(platform::GameObject& parent, const char* name, std::initializer_list<const char*> states) {
  platform::GameObject& holder = EngineChild(parent, name, 0.0f, 0.0f, 0.0f, 0.0f);
  auto* stateSwitch = holder.AddComponent<StateSwitch>();
  for (const char* state : states) {
    platform::GameObject& object = EngineChild(holder, state, 0.0f, 0.0f, 0.0f, 0.0f);
    object.SetActive(false);
    stateSwitch->States.push_back(StateSwitch::StateContainer{state, {&object}});
  }
  return stateSwitch;
}

void RegisterItemTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(ShopV2_EggTreasureTabContentView::k_itemTemplate)) return;
  engine.RegisterTemplate(ShopV2_EggTreasureTabContentView::k_itemTemplate, [](platform::GameObject& root) {
    constexpr platform::Vector2 kSize{300.0f, 360.0f};
    root.AddComponent<platform::RectTransform>()->SetSizeDelta(kSize);
    auto* layout = root.AddComponent<platform::LayoutElement>();
    layout->minWidth = layout->preferredWidth = kSize.x;
    layout->minHeight = layout->preferredHeight = kSize.y;
    auto* view = root.AddComponent<ShopV2_EggTreasureItemView>();
    view->Name = Label(root, "Name", 0.0f, 140.0f);
    view->Details = Label(root, "Details", 0.0f, 100.0f);
    view->LockedStarCount = Label(root, "LockedStarCount", 0.0f, 0.0f);
    view->LockedSwitch = Switch(root, "LockedSwitch", {"Locked", "TapToUnlock", "Unlocked"});
    view->RaritySwitch = Switch(root, "RaritySwitch", {"Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythical", "Premium", "Event"});
    view->SoldOutSwitch = Switch(root, "SoldOutSwitch", {"remaining", "soldout"});
    platform::GameObject& count = EngineChild(root, "ItemCount", 0.0f, -100.0f, 200.0f, 40.0f);
    count.AddComponent<platform::TextLabel>();
    view->ItemCount = &count;
    view->ItemRemainingBadge = &EngineChild(root, "ItemRemainingBadge", 100.0f, -100.0f, 40.0f, 40.0f);
    view->PremiumRaysVfx = &EngineChild(root, "PremiumRaysVfx", 0.0f, 40.0f, 200.0f, 200.0f);
    platform::GameObject& icon = EngineChild(root, "WorldIconView", 0.0f, 40.0f, 180.0f, 180.0f);
    icon.SetActive(false);
    view->WorldIconView = icon.AddComponent<Component_UGUI_DrawnObjectIcon>();
    platform::GameObject& buy = Button(root, ShopV2Templates::kBuyButton, 0.0f, -150.0f, 240.0f, 70.0f,
                                       Bound<&ShopV2_EggTreasureItemView::BT_Tap>(view));
    view->Cost = Label(buy, "Cost", 0.0f, 0.0f);
    view->CostIconSwitch = Switch(buy, "CostIconSwitch", {"Emblems", "Stone", "Premium"});
    view->SeasonalOfferContainer = &EngineChild(root, "SeasonalOfferContainer", 0.0f, 170.0f, 200.0f, 40.0f);
  });
}

// A tab of the bar with its content: a vertical grid of three columns.
Component_UGUI_ModalShopV2::ShopV2Tab Tab(platform::GameObject& bar, platform::GameObject& contents, const char* id,
                                         float x, bool eggs) {
  platform::GameObject& tabObject = EngineChild(bar, id, x, 0.0f, 160.0f, 100.0f);
  tabObject.AddComponent<platform::Image>();
  auto* tabView = tabObject.AddComponent<ShopV2TabView>();
  tabObject.AddComponent<platform::Button>()->onClick().AddListener(Bound<&ShopV2TabView::BT_Tap>(tabView));
  tabView->Name = Label(tabObject, "Name", 0.0f, 0.0f);
  platform::GameObject& badge = EngineChild(tabObject, "BadgeContainer", 60.0f, 40.0f, 40.0f, 40.0f);
  badge.SetActive(false);
  tabView->BadgeContainer = &badge;
  tabView->BadgeAmountLabel = Label(badge, "BadgeAmountLabel", 0.0f, 0.0f);
  tabView->SelectedStateSwitch = Switch(tabObject, "SelectedStateSwitch", {"selected", "unselected"});

  platform::GameObject& content = EngineChild(contents, (std::string("Content_") + id).c_str(), 0.0f, 0.0f, 1000.0f, 1200.0f);
  platform::GameObject* holder = content.engine().CreateGameObject("Content", &content.transform());
  auto* rect = holder->AddComponent<platform::RectTransform>();
  rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rect->SetPivot({0.5f, 1.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
  holder->AddComponent<platform::ContentSizeFitter>()->verticalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
  auto* grid = holder->AddComponent<QVGridLayoutGroup>();
  grid->SetConstraint(QVGridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  grid->SetCellSize({300.0f, 360.0f});
  grid->SetSpacing({20.0f, 20.0f});
  auto* scroll = content.AddComponent<QVScrollView>();
  scroll->content = rect;
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->_useGridLayoutGroup = true;
  scroll->_gridLayoutGroup = grid;
  auto* contentView = content.AddComponent<ShopV2_EggTreasureTabContentView>();
  contentView->IsEggTab = eggs;
  contentView->ScrollView = scroll;
  content.SetActive(false);
  return Component_UGUI_ModalShopV2::ShopV2Tab{id, tabView, contentView};
}

}  // namespace

void ShopV2Templates::Register(platform::Engine& engine) {
  RegisterItemTemplate(engine);
  if (engine.HasTemplate(Component_UGUI_ModalShopV2::ModalDefinition::k_prefabName)) return;
  engine.RegisterTemplate(Component_UGUI_ModalShopV2::ModalDefinition::k_prefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->Stretch();
    auto* dialog = root.AddComponent<Component_UGUI_ModalShopV2>();
    Button(root, kCloseButton, 460.0f, 860.0f, 100.0f, 100.0f, Bound<&Component_UGUI_ModalShopV2::Close>(dialog));
    platform::GameObject& bar = EngineChild(root, "Tabs", 0.0f, 700.0f, 1000.0f, 120.0f);
    dialog->TabCloudSwitch = Switch(bar, "TabCloudSwitch", {"3-", "4+"});
    platform::GameObject& contents = EngineChild(root, "Contents", 0.0f, -40.0f, 1000.0f, 1200.0f);
    dialog->ShopTabs.push_back(Tab(bar, contents, "Tab_Eggs", -300.0f, true));
    dialog->ShopTabs.push_back(Tab(bar, contents, "Tab_Treasure", -120.0f, false));
    // The basket: widgets of one, two and three slots; the one whose size fits the count shows.
    platform::GameObject& baskets = EngineChild(root, "Baskets", -380.0f, -820.0f, 300.0f, 120.0f);
    for (int slots = 1; slots <= 3; ++slots) {
      const std::string name = "Basket_" + std::to_string(slots);
      platform::GameObject& widget = EngineChild(baskets, name.c_str(), 0.0f, 0.0f, 300.0f, 120.0f);
      widget.SetActive(false);
      Component_UGUI_ModalShopV2::ShopV2Basket basket;
      basket.Container = &widget;
      for (int slot = 0; slot < slots; ++slot) {
        const std::string slotName = "Slot_" + std::to_string(slot);
        basket.ItemIcons.push_back(
            EngineChild(widget, slotName.c_str(), -100.0f + 100.0f * static_cast<float>(slot), 0.0f, 90.0f, 90.0f)
                .AddComponent<platform::Image>());
      }
      dialog->Baskets.push_back(std::move(basket));
    }
    Button(baskets, "BasketButton", 0.0f, 0.0f, 300.0f, 120.0f, Bound<&Component_UGUI_ModalShopV2::BT_BasketTap>(dialog));
    platform::GameObject& tooltip = EngineChild(root, "BasketTooltipContainer", -300.0f, -660.0f, 400.0f, 160.0f);
    tooltip.SetActive(false);
    dialog->BasketTooltipContainer = &tooltip;
    dialog->BasketTooltipText = Label(tooltip, "BasketTooltipText", 0.0f, 0.0f);
    Button(tooltip, "Dismiss", 0.0f, 0.0f, 400.0f, 160.0f, Bound<&Component_UGUI_ModalShopV2::BT_BasketTooltipDismiss>(dialog));
  });
}

}  // namespace ashvale
