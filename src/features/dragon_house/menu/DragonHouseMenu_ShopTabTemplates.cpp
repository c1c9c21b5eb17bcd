/*
 * Builds the widgets of the dragon-house gacha, daily-deal, shop and gem tabs in code.
 * Registration gives the engine one builder per template name; a builder adds the item view to the
 * root, creates the child objects and stores them in the view's fields, with buttons bound to that
 * same view. AddDragonHouseShopTabContent then puts a tab's content view on an object and hands it
 * the template names for its list elements. The k_ name constants tie the two halves together, so
 * both sides must go on using them.
 */
#include "features/dragon_house/menu/DragonHouseMenu_ShopTabTemplates.h"

#include <string>

#include "features/dragon_house/menu/DragonHouseMenu_DailyDealsTab.h"
#include "features/dragon_house/menu/DragonHouseMenu_GachaTab.h"
#include "features/dragon_house/menu/DragonHouseMenu_ShopTabs.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "game/widgets/odds/Component_UGUI_OddsTooltip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;
using TabType = DragonHouseMenu_Manager::TabType;

// Short names for the shared helpers, held as function pointers. A call through a pointer can't
// use default arguments, so each call below spells out its full argument list.
constexpr auto Label = &template_pieces::EngineLabel;
constexpr auto Button = &template_pieces::EngineButton;
constexpr auto Switch = &template_pieces::EngineStateSwitch;

// Ordered by size: RegisterGacha uses the index as the size level, and the gacha tab copies the
// names by the same index.
constexpr const char* k_gachaTemplates[] = {"DragonHouseMenu_GachaItem_Small", "DragonHouseMenu_GachaItem_Medium",
                                            "DragonHouseMenu_GachaItem_Large", "DragonHouseMenu_GachaItem_ExtraLarge"};
constexpr const char* k_dealTemplate = "DragonHouseMenu_DailyDealItem";
constexpr const char* k_mysteryTemplate = "DragonHouseMenu_DailyDealItem_Mystery";
constexpr const char* k_shopTemplate = "DragonHouseMenu_ShopItem";
constexpr const char* k_gemTemplate = "DragonHouseMenu_GemItem";
constexpr const char* k_subscriptionTemplate = "DragonHouseMenu_GemItem_Subscription";
constexpr const char* k_oddsRowTemplate = "DragonHouseMenu_OddsRow";
constexpr std::size_t k_bonusSlots = 5;

// The list-element root: its size for the list's layout.
void Sized(platform::GameObject& root, platform::Vector2 size) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta(size);
  // Minimum and preferred size are equal, so the layout is offered no smaller size to shrink the
  // element to.
  auto* layout = root.AddComponent<platform::LayoutElement>();
  layout->minWidth = layout->preferredWidth = size.x;
  layout->minHeight = layout->preferredHeight = size.y;
}

// The parts every shop element has: name, details, rarity, icon, cost, locked state and quantity.
void ShopParts(platform::GameObject& root, BaseShopScrollViewElement& view) {
  // Fills only fields of the base view, which lets gacha, deal and shop elements share it. Cost is
  // left to BuyButton, because that label sits inside the button.
  view.Name = Label(root, "Name", 0.0f, 140.0f);
  view.Details = Label(root, "Details", 0.0f, 100.0f);
  view.RaritySwitch = Switch(root, "RaritySwitch",
                             {"Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythical", "Premium", "Event"});
  view.LockedSwitch = Switch(root, "LockedSwitch", {"Locked", "TapToUnlock", "Unlocked"});
  view.LockedStarCount = Label(root, "LockedStarCount", 0.0f, -60.0f);
  platform::GameObject& icon = EngineChild(root, "WorldIconView", 0.0f, 40.0f, 180.0f, 180.0f);
  // Switched off before the icon component is added, so the component joins an inactive object and
  // nothing shows until other code turns it on.
  icon.SetActive(false);
  view.WorldIconView = icon.AddComponent<Component_UGUI_DrawnObjectIcon>();
  view.CostIconSwitch = Switch(root, "CostIconSwitch", {"Dust", "Premium", "NONE"});
  view.SoldOutSwitch = Switch(root, "SoldOutSwitch", {"remaining", "soldout"});
  platform::GameObject& count = EngineChild(root, "ItemCount", 100.0f, 140.0f, 120.0f, 40.0f);
  count.AddComponent<platform::TextLabel>();
  // The field keeps the object and not its label: showing or hiding the count goes through the
  // object, while changing the text means getting the TextLabel from it.
  view.ItemCount = &count;
  view.ItemRemainingBadge = &EngineChild(root, "ItemRemainingBadge", 100.0f, 140.0f, 40.0f, 40.0f);
  platform::GameObject& rays = EngineChild(root, "PremiumRaysVfx", 0.0f, 40.0f, 200.0f, 200.0f);
  rays.SetActive(false);
  view.PremiumRaysVfx = &rays;
}

// A template because BT_Tap is bound as a member of the concrete view type; View needs both BT_Tap
// and a Cost field. The gem view has PriceLabel instead, so GemParts makes its own button.
template <class View>
View& BuyButton(platform::GameObject& root, View& view) {
  platform::GameObject& buy = Button(root, "BuyButton", 0.0f, -140.0f, 240.0f, 70.0f, Bound<&View::BT_Tap>(&view));
  // Child of the button, so its position is relative to the button and it moves along with it.
  view.Cost = Label(buy, "Cost", 0.0f, 0.0f);
  return view;
}

void RegisterGacha(platform::Engine& engine) {
  for (std::size_t level = 0; level < 4; ++level) {
    // Levels 0 to 3 give widths of 300, 360, 420 and 480. The builder captures the width by value,
    // since the loop variable is gone by the time a later call could run it.
    const float width = 300.0f + 60.0f * static_cast<float>(level);
    engine.RegisterTemplate(k_gachaTemplates[level], [width](platform::GameObject& root) {
      Sized(root, {width, 420.0f});
      auto* view = root.AddComponent<DragonHouseMenu_GachaItemView>();
      ShopParts(root, *view);
      BuyButton(root, *view);
      platform::GameObject& arrow = EngineChild(root, "PurchaseArrow", 0.0f, -80.0f, 60.0f, 60.0f);
      arrow.SetActive(false);
      view->PurchaseArrow = &arrow;
      // Placed from the width so that its centre stays 40 units inside the right edge: x is 110 on
      // the 300 wide element and 200 on the 480 wide one.
      view->_infoButton = &Button(root, "InfoButton", width * 0.5f - 40.0f, 180.0f, 60.0f, 60.0f,
                                  Bound<&DragonHouseMenu_GachaItemView::BT_ItemInfoPressed>(view));
      view->_restockedTime = Label(root, "RestockedTime", 0.0f, 180.0f);
      // Slots sit at x -120, -40, 40 and 120 whatever the element's width. Icons and texts are
      // appended in step, so the same index in both lists means the same slot.
      for (int i = 0; i < 4; ++i) {
        const std::string name = "Prize_" + std::to_string(i);
        platform::GameObject& prize = EngineChild(root, name.c_str(), -120.0f + 80.0f * static_cast<float>(i), -200.0f,
                                                  70.0f, 70.0f);
        prize.SetActive(false);
        view->PrizesIcons.emplace_back(prize.AddComponent<Component_UGUI_DrawnObjectIcon>());
        platform::TextLabel* text = Label(prize, "Name", 0.0f, -50.0f);
        // Switched off separately from its slot, so showing a prize's text takes turning on both
        // the slot and the text.
        text->gameObject().SetActive(false);
        view->PrizesTexts.emplace_back(text);
      }
    });
  }
  // A row gets a plain RectTransform and no LayoutElement. Its height of 50 matches the ItemHeight
  // given to the odds tooltip, and its width of 500 matches the tooltip's ItemContainer; change
  // them together.
  engine.RegisterTemplate(k_oddsRowTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({500.0f, 50.0f});
    auto* row = root.AddComponent<Component_UGUI_OddsTooltipItem>();
    row->Probability = Label(root, "Probability", -180.0f, 0.0f);
    row->Label = Label(root, "Label", 60.0f, 0.0f);
  });
}

// Common to the normal and the mystery deal, so a change here reaches both templates.
void DealParts(platform::GameObject& root, DragonHouseMenu_DailyDealsItemView& view) {
  Sized(root, {300.0f, 360.0f});
  ShopParts(root, view);
  BuyButton(root, view);
  Button(root, "InfoButton", 110.0f, 150.0f, 60.0f, 60.0f,
         Bound<&DragonHouseMenu_DailyDealsItemView::BT_ItemInfoPressed>(&view));
}

void RegisterDeals(platform::Engine& engine) {
  engine.RegisterTemplate(k_dealTemplate, [](platform::GameObject& root) {
    DealParts(root, *root.AddComponent<DragonHouseMenu_DailyDealsItemView>());
  });
  engine.RegisterTemplate(k_mysteryTemplate, [](platform::GameObject& root) {
    auto* view = root.AddComponent<DragonHouseMenu_DailyDealsItemView>();
    DealParts(root, *view);
    // Only the mystery template adds sold checks. The normal one appends none, so code using
    // MysteryItemSoldChecks should go by its size and not assume three.
    for (int i = 0; i < 3; ++i) {
      const std::string name = "SoldCheck_" + std::to_string(i);
      view->MysteryItemSoldChecks.emplace_back(Switch(root, name.c_str(), {"Locked", "Unlocked"}));
    }
  });
}

void RegisterShop(platform::Engine& engine) {
  engine.RegisterTemplate(k_shopTemplate, [](platform::GameObject& root) {
    Sized(root, {300.0f, 360.0f});
    auto* view = root.AddComponent<DragonHouseMenu_ShopItemView>();
    ShopParts(root, *view);
    BuyButton(root, *view);
    Button(root, "InfoButton", 110.0f, 150.0f, 60.0f, 60.0f,
           Bound<&DragonHouseMenu_ShopItemView::BT_ItemInfoPressed>(view));
  });
}

// Both gem templates are built by this one function and get identical parts; only their names
// differ.
void GemParts(platform::GameObject& root, DragonHouseMenu_GemItemView& view) {
  Sized(root, {300.0f, 420.0f});
  view.Name = Label(root, "Name", 0.0f, 170.0f);
  view.Description.emplace_back(Label(root, "Description", 0.0f, 130.0f));
  platform::GameObject& icon = EngineChild(root, "WorldIconView", 0.0f, 60.0f, 160.0f, 160.0f);
  icon.SetActive(false);
  view.WorldIconView = icon.AddComponent<Component_UGUI_DrawnObjectIcon>();
  view.GemAmountLabel = Label(root, "GemAmountLabel", 0.0f, -30.0f);
  view.SubscriptionStateSwitch = Switch(root, "SubscriptionStateSwitch", {"subscription", "oneTime", ""});
  view.SoldOutSwitch = Switch(root, "SoldOutSwitch", {"remaining", "soldout"});
  platform::GameObject& count = EngineChild(root, "ItemCount", 100.0f, 170.0f, 120.0f, 40.0f);
  count.AddComponent<platform::TextLabel>();
  view.ItemCount = &count;
  platform::GameObject& badge = EngineChild(root, "ValueMultiplierBadgeContainer", -100.0f, 170.0f, 80.0f, 80.0f);
  badge.SetActive(false);
  view.ValueMultiplierBadgeContainer = &badge;
  // Hangs under the badge container, which starts hidden, so the label appears only once the
  // container is turned on.
  view.ValueMultiplierBadgeLabel = Label(badge, "ValueMultiplierBadgeLabel", 0.0f, 0.0f);
  platform::GameObject& buy =
      Button(root, "BuyButton", 0.0f, -170.0f, 240.0f, 70.0f, Bound<&DragonHouseMenu_GemItemView::BT_Tap>(&view));
  view.PriceLabel = Label(buy, "PriceLabel", 0.0f, 0.0f);
  // Picks the handler for a bonus slot. The member pointer is a template argument and must be
  // known at compile time, so the index is mapped by a switch: slot 0 gets
  // BT_BonusItemInfoPressed_1 and slot 4, through default, BT_BonusItemInfoPressed_5. Raising
  // k_bonusSlots needs a new case, or the extra slots would share the last handler.
  const auto press = [&view](std::size_t i) {
    using View = DragonHouseMenu_GemItemView;
    switch (i) {
      case 0:
        return Bound<&View::BT_BonusItemInfoPressed_1>(&view);
      case 1:
        return Bound<&View::BT_BonusItemInfoPressed_2>(&view);
      case 2:
        return Bound<&View::BT_BonusItemInfoPressed_3>(&view);
      case 3:
        return Bound<&View::BT_BonusItemInfoPressed_4>(&view);
      default:
        return Bound<&View::BT_BonusItemInfoPressed_5>(&view);
    }
  };
  // Five slots 50 wide in steps of 60, at x -120, -60, 0, 60 and 120, which leaves gaps of 10.
  // BonusObjects is filled in the same order, so its index agrees with the handler's slot.
  for (std::size_t i = 0; i < k_bonusSlots; ++i) {
    const std::string name = "BonusObject_" + std::to_string(i);
    platform::GameObject& slot = Button(root, name.c_str(), -120.0f + 60.0f * static_cast<float>(i), -100.0f, 50.0f,
                                        50.0f, press(i));
    auto* bonusIcon = EngineChild(slot, "Icon", 0.0f, 0.0f, 50.0f, 50.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    bonusIcon->gameObject().SetActive(false);
    platform::TextLabel* quantity = Label(slot, "Quantity", 0.0f, -30.0f);
    quantity->gameObject().SetActive(false);
    view.BonusObjects.push_back({bonusIcon, quantity});
  }
}

void RegisterGems(platform::Engine& engine) {
  engine.RegisterTemplate(k_gemTemplate, [](platform::GameObject& root) {
    GemParts(root, *root.AddComponent<DragonHouseMenu_GemItemView>());
  });
  engine.RegisterTemplate(k_subscriptionTemplate, [](platform::GameObject& root) {
    GemParts(root, *root.AddComponent<DragonHouseMenu_GemItemView>());
  });
}

}  // namespace

void RegisterDragonHouseShopTabTemplates(platform::Engine& engine) {
  // One name stands for the whole set: RegisterGacha adds the odds row and the other three calls
  // follow at once, so finding it means an earlier call has been here and nothing is registered
  // twice.
  if (engine.HasTemplate(k_oddsRowTemplate)) return;
  RegisterGacha(engine);
  RegisterDeals(engine);
  RegisterShop(engine);
  RegisterGems(engine);
}

// Returns the view added to content, or null for a tab that has no shop content here, so callers
// must check. Only names are stored in the view; the templates must be registered before elements
// are made from them.
DragonHouseMenu_BaseTabContentView* AddDragonHouseShopTabContent(platform::GameObject& content, TabType tab) {
  switch (tab) {
    case TabType::Gacha: {
      auto* view = content.AddComponent<DragonHouseMenu_GachaTabContentView>();
      // The view's own array sets the loop bound, so it may hold at most the four names of
      // k_gachaTemplates.
      for (std::size_t i = 0; i < view->ElementTemplates.size(); ++i) view->ElementTemplates[i] = k_gachaTemplates[i];
      platform::GameObject& tooltip = EngineChild(content, "OddsTooltip", 0.0f, 0.0f, 560.0f, 600.0f);
      auto* odds = tooltip.AddComponent<Component_UGUI_DHOddsTooltip>();
      odds->ItemsLabel = Label(tooltip, "ItemsLabel", 0.0f, 260.0f);
      odds->GuaranteedReward = Label(tooltip, "GuaranteedReward", 0.0f, 220.0f);
      // At 400 high it has room for eight rows of 50.
      odds->ItemContainer = &EngineChild(tooltip, "ItemContainer", 0.0f, 180.0f, 500.0f, 400.0f);
      odds->ItemTemplate = k_oddsRowTemplate;
      odds->ItemHeight = 50.0f;
      Button(tooltip, "BackButton", 240.0f, 260.0f, 60.0f, 60.0f, Bound<&Component_UGUI_DHOddsTooltip::BackClicked>(odds));
      // Hidden last, once its parts and fields are set; the view keeps the pointer to open it
      // later.
      tooltip.SetActive(false);
      view->_oddsTooltip = odds;
      return view;
    }
    case TabType::DailyDeals: {
      auto* view = content.AddComponent<DragonHouseMenu_DailyDealsContentView>();
      view->NormalTemplate = k_dealTemplate;
      view->MysteryTemplate = k_mysteryTemplate;
      // The timer and the icon belong to the tab's content object and not to a list element, so
      // there is one of each per tab.
      view->TimerText = Label(content, "TimerText", 0.0f, 560.0f);
      platform::GameObject& icon = EngineChild(content, "DailyDealsWorldIcon", -400.0f, 560.0f, 120.0f, 120.0f);
      icon.SetActive(false);
      view->DailyDealsWorldIcon = icon.AddComponent<Component_UGUI_DrawnObjectIcon>();
      return view;
    }
    case TabType::Shop: {
      auto* view = content.AddComponent<DragonHouseMenu_ShopTabContentView>();
      view->ElementTemplate = k_shopTemplate;
      return view;
    }
    case TabType::IAP: {
      auto* view = content.AddComponent<DragonHouseMenu_GemTabContentView>();
      view->NormalTemplate = k_gemTemplate;
      view->SubscriptionTemplate = k_subscriptionTemplate;
      // Sits on the content object itself, so it spans the whole tab, including the notice added
      // below it.
      view->FadeGroup = content.AddComponent<platform::CanvasGroup>();
      platform::GameObject& notice = EngineChild(content, "RedirectPopupContainer", 0.0f, 500.0f, 700.0f, 160.0f);
      Label(notice, "RedirectText", 0.0f, 0.0f)->SetText("");
      // As large as the notice and centred on it, so a tap anywhere on the notice dismisses it.
      Button(notice, "DismissButton", 0.0f, 0.0f, 700.0f, 160.0f,
             Bound<&DragonHouseMenu_GemTabContentView::BT_OnRedirectPopupDismissed>(view));
      notice.SetActive(false);
      view->RedirectPopupContainer = &notice;
      return view;
    }
    // Listed by name with no default label, so a compiler that warns about unhandled enum values
    // can point here when a tab is added.
    case TabType::Inventory:
    case TabType::NUM_BEHAVIORS:
      break;
  }
  return nullptr;
}

}  // namespace ashvale
