/*
 * Fills the gem tab's pack elements from their item data and turns taps into store purchases,
 * subscription confirmations or information popups. Render writes the texts, badges and switches,
 * while the bonus icons follow viewport visibility through RenderBonusIcons. Nothing is cached
 * between calls: the item data is fetched afresh each time and may be absent. The subscription and
 * seasonal elements run the common Render first and then overwrite some of its texts, so that
 * order has to stay. The seasonal element also redraws its countdown from Update.
 */
#include "game/shopv2/ShopV2GemItemViews.h"

#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "game/shop/AnalyticsItems.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shop/ShopV2Manager.h"
#include "game/shopv2/PremiumCurrencyMenu.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// Folds "no data" and "data without a pack" into one null, so callers need a single check. The
// pointer is borrowed from the item data and must not be kept beyond it.
const PremiumCurrencyPackDefinition* PackOf(const ShopV2_PremiumCurrencyItemData* data) {
  return data ? data->ItemDefinition.get() : nullptr;
}

}  // namespace

// Null when the element has no data or holds data of another kind, so callers have to test the
// result.
ShopV2_PremiumCurrencyItemData* ShopV2_GemItemView::ItemData() const {
  return dynamic_cast<ShopV2_PremiumCurrencyItemData*>(Data().get());
}

void ShopV2_GemItemView::Render() {
  BaseShopScrollViewElement::Render();
  const ShopV2_PremiumCurrencyItemData* data = ItemData();
  const PremiumCurrencyPackDefinition* pack = PackOf(data);
  // A non-null pack also proves that data is non-null, which is why the lines below use data
  // without a check of their own.
  if (!pack) return;
  UIUtils::SafeSetText(Name.Get(), pack->LocalizedProductName);
  // A subscription takes its wording from the localised format; other packs show a plus sign, so
  // 500 gems read "+500".
  UIUtils::SafeSetText(GemAmountLabel.Get(),
                       TextFormat::Format(data->IsSubscription ? ScriptLocalization::Get("Dialogs/ShopV2_SubscriptionPayout_Label")
                                                               : std::string("+{0}"),
                                          {pack->NumberOfGems}));
  UIUtils::SafeSetText(PriceLabel.Get(), pack->LocalizedCost);
  // Subscription is tested first: a pack that is both a subscription and limited shows the
  // "subscription" state.
  if (StateSwitch* state = SubscriptionStateSwitch.Get())
    state->SetState(data->IsSubscription ? "subscription" : data->HasInstanceLimit ? "oneTime" : "");
  for (const auto& text : Description) UIUtils::SafeSetActive(text, data->IsSubscription);
  UIUtils::SafeSetActive(NameSubheader, data->IsSeasonalOffer);
  if (StateSwitch* soldOut = SoldOutSwitch.Get()) {
    // Packs without an instance limit hide the whole switch. For a limited one the count is the
    // constant 1, since such a pack is sold once.
    soldOut->gameObject().SetActive(data->HasInstanceLimit);
    if (data->HasInstanceLimit) {
      soldOut->SetState(data->IsSoldOut ? "soldout" : "remaining");
      if (platform::GameObject* count = ItemCount.Get())
        UIUtils::SafeSetText(count->GetComponent<platform::TextLabel>(),
                             TextFormat::Format(ScriptLocalization::Get("Script/Smart_Timed_Shop_Quantity_Left"), {1}));
    }
  }
  const std::size_t bundles = pack->BundleItems.size();
  // Stops at the shorter of the layout's slots and the pack's bundle: with five slots and three
  // items only the first three are written. A quantity of 1 is hidden, while 3 reads "x3".
  for (std::size_t i = 0; i < BonusObjects.size() && i < bundles; ++i) {
    const BundleItem& item = pack->BundleItems[i];
    UIUtils::SafeSetActive(BonusObjects[i].Quantity, item.Amount != 1);
    if (item.Amount != 1) UIUtils::SafeSetText(BonusObjects[i].Quantity.Get(), TextFormat::Format("x{0}", {item.Amount}));
  }
  RenderRays(false);
  UIUtils::SafeSetActive(ValueMultiplierBadgeContainer, data->HasValueStamp);
  if (data->HasValueStamp)
    UIUtils::SafeSetText(ValueMultiplierBadgeLabel.Get(),
                         TextFormat::Format(ScriptLocalization::Get("Script/ValueMultiple"), {data->ValueStampLabel}));
}

void ShopV2_GemItemView::OnViewportVisibilityChanged() {
  BaseShopScrollViewElement::OnViewportVisibilityChanged();
  // A view being destroyed shows nothing more: its item data belongs to the shop's manager, which
  // may already be gone when the scene is torn down.
  if (IsDestroyPending()) return;
  // Icons are made and released here rather than in Render, so a Render without a visibility
  // change leaves them as they were.
  RenderBonusIcons();
}

// Walks all the slots, not just the filled ones, so that an element reused for a smaller bundle
// drops the icons it no longer needs.
void ShopV2_GemItemView::RenderBonusIcons() {
  const PremiumCurrencyPackDefinition* pack = PackOf(ItemData());
  // Out of the viewport, or while the item is not unlocked, the icons are unloaded to release what
  // they drew; the next visibility change creates them again.
  const bool away = VisibilityState() == ViewportVisibility::NotInViewport || _itemState != ItemState::Unlocked;
  for (std::size_t i = 0; i < BonusObjects.size(); ++i) {
    Component_UGUI_DrawnObjectIcon* icon = BonusObjects[i].Icon.Get();
    if (!icon) continue;
    if (away) {
      icon->Unload();
      continue;
    }
    // Without a pack no slot counts as filled, so each icon is hidden and unloaded. With two
    // bundle items, slots 0 and 1 are drawn and slot 2 onwards are cleared.
    const bool filled = pack && i < pack->BundleItems.size();
    icon->gameObject().SetActive(filled);
    if (filled)
      icon->CreateLayeredObject(pack->BundleItems[i].BundleItemID, Component_UGUI_DrawnObjectIcon::LayerOptions{});
    else
      icon->Unload();
  }
}

void ShopV2_GemItemView::SendPurchaseFunnel(const std::string& type, const std::string& details,
                                            const std::string& location) const {
  const PremiumCurrencyPackDefinition* pack = PackOf(ItemData());
  QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", type, AnalyticsView(AnalyticsItems::Of(pack)), StoreFunnelScreen(),
                                             std::nullopt, details, location);
}

// Checks the billing state before anything is reported as a click: a tap ends in one funnel event,
// either "fail" with its reason or "itemClicked". Only after "itemClicked" does the purchase or
// the confirmation start.
void ShopV2_GemItemView::BT_Tap() {
  if (_itemState != ItemState::Unlocked) return;
  ShopV2_PremiumCurrencyItemData* data = ItemData();
  if (!data || !data->ItemDefinition) return;
  if (!Billing::Ready()) {
    SendPurchaseFunnel("fail", "not_ready_item", GetEconSpendLocation());
    return;
  }
  if (Billing::TransactionInProgress()) {
    SendPurchaseFunnel("fail", "transaction_inprogress", GetEconSpendLocation());
    return;
  }
  SendPurchaseFunnel("itemClicked", {}, GetEconSpendLocation());
  // A subscription never goes on to the direct purchase below, even when no confirmation service
  // is set; the tap then ends here.
  if (data->IsSubscription) {
    if (const auto& confirm = Services().confirmSubscription) confirm(data->ItemDefinition);
    return;
  }
  (void)Billing::TryMakePurchase(data->ItemDefinition);
}

void ShopV2_GemItemView::BT_BonusItem(std::int32_t index) {
  const PremiumCurrencyPackDefinition* pack = PackOf(ItemData());
  // The buttons' indices are fixed by the layout while bundles vary in size. With two bundle
  // items, index 2 is refused because 2 >= 2. The negative test has to come before the cast, which
  // would turn -1 into a huge number.
  if (!pack || index < 0 || static_cast<std::size_t>(index) >= pack->BundleItems.size()) return;
  ShowGemPackBonusItemInfo(pack->BundleItems[static_cast<std::size_t>(index)]);
}

void ShopV2_GemItemView::OnBonusItemPressed(std::int32_t index) {
  const PremiumCurrencyPackDefinition* pack = PackOf(ItemData());
  if (!pack || index < 0 || static_cast<std::size_t>(index) >= pack->BundleItems.size()) return;
  const BundleItem& item = pack->BundleItems[static_cast<std::size_t>(index)];
  std::shared_ptr<MatchObjectDefinition> object;
  // The lookup can fail or find an empty entry; in both cases no popup is requested.
  if (item.BundleItemID.empty() || !MatchObjectDefinition::Definitions.TryGetValue(item.BundleItemID, object) || !object)
    return;
  const auto& bus = Services().eventBus;
  Events* events = bus ? bus() : nullptr;
  if (!events) return;
  // No currency, a cost of 0 and a null callback make this an information-only request: the
  // popup's buy button has nothing to run.
  events->RaiseEvent(SystemEventType::ShopV2ItemInfoPressed,
                     BoxedValue::Box(ShopV2_ItemInfoParams{std::move(object), kNoCurrency, 0, nullptr}));
}

// --- Subscription

void ShopV2_GemItemView_Subscription::Render() {
  // Must run first, because it switches the description texts on or off; the lines below only fill
  // them. A length of 30 gives "30" followed by the localised word for days.
  ShopV2_GemItemView::Render();
  const ShopV2_PremiumCurrencyItemData* data = ItemData();
  if (!data || !data->IsSubscription) return;
  const std::string days = std::to_string(data->SubscriptionLength) + " " + ScriptLocalization::Get("Script/Days");
  for (const auto& text : Description) UIUtils::SafeSetText(text.Get(), days);
}

// --- Seasonal offer

void ShopV2_GemItemView_SeasonalOffer::Render() {
  // The common Render writes the quantity left into ItemCount for a limited pack. Running it first
  // lets the seasonal badge text below replace that.
  ShopV2_GemItemView::Render();
  const ShopV2_PremiumCurrencyItemData* data = ItemData();
  UIUtils::SafeSetActive(SeasonalOfferContainer, data && data->IsSeasonalOffer);
  // Gem packs carry no discount badge, whatever the layout shows.
  UIUtils::SafeSetActive(Seasonal.SeasonalOfferBadgeContainer, false);
  UIUtils::SafeSetText(NameSubheader.Get(), ScriptLocalization::Get("Dialogs/Seasonal_Offers_IAP_Header"));
  if (platform::GameObject* count = ItemCount.Get())
    UIUtils::SafeSetText(count->GetComponent<platform::TextLabel>(), ScriptLocalization::Get("Dialogs/Seasonal_Offers_IAP_Badge"));
  // Draws the countdown at once instead of leaving it to the next Update that is due.
  UpdateTimer();
}

void ShopV2_GemItemView_SeasonalOffer::UpdateTimer() {
  const ShopV2_PremiumCurrencyItemData* data = ItemData();
  const ShopV2Manager* manager = Manager();
  if (!data || !data->IsSeasonalOffer || !manager) return;
  // Looked up on each refresh, not stored, so a change of the active offer shows at the next tick.
  const auto offer = manager->GetActiveSeasonalOffer(data->ItemDefinition.get());
  // Gem packs carry no discount badge: only the countdown.
  Seasonal.RenderTimer(offer, manager->GetSecondsLeftForSeasonalOffer(offer));
}

void ShopV2_GemItemView_SeasonalOffer::OnEnable() {
  ShopV2_GemItemView::OnEnable();
  // A deadline of zero makes the first Update after enabling due immediately, rather than waiting
  // out what was left of the old second.
  m_nextTimerUpdate = 0.0;
}

void ShopV2_GemItemView_SeasonalOffer::Update() {
  const double now = engine().clock().realtimeSinceStartup();
  if (now < m_nextTimerUpdate) return;
  // The deadline moves before the visibility test, so hidden elements also do this check just once
  // a second. At 12.3 the next one is due at 13.3, and an element scrolled into view is refreshed
  // within about a second.
  m_nextTimerUpdate = now + 1.0;
  const ViewportVisibility state = VisibilityState();
  if (state == ViewportVisibility::InViewport || state == ViewportVisibility::FullyInViewport) UpdateTimer();
}

}  // namespace ashvale
