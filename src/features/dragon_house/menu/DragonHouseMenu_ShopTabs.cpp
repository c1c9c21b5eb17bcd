/*
 * Sells dust-shop items and gem packs in the house menu and runs the gem tab's content. A shop
 * item's tap first activates a waiting unlock, and a later tap goes to TryPurchase;
 * ExecutePurchase then charges the price, fills the basket, counts the limit and saves, in that
 * order. A gem pack's tap goes to Billing instead, or to a confirmation hook for a subscription.
 * The gem tab rebuilds itself when its items change, and shares the ShowCannotAffordRedirect flag
 * of the modal definition with whoever opened the menu.
 */
#include "features/dragon_house/menu/DragonHouseMenu_ShopTabs.h"

#include "app/BundleData.h"
#include "assets/audio/AudioManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TestKillPoint.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "features/dragon_house/menu/Component_UGUI_ModalDragonHouse.h"
#include "features/dragon_house/menu/DragonHouseMenu_ItemData.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/shop/AnalyticsItems.h"
#include "game/shop/Billing.h"
#include "game/shop/PermaCostIncManager.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/shop/ShopSaveManager.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shopv2/PremiumCurrencyMenu.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/Canvas.h"
#include "save/records/SaveData_Shop.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using Tab = DragonHouseMenu_Manager::TabType;
using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

// The logger is made on the first call and the same reference is handed out afterwards.
Logger& ShopLog() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouseMenu_ShopItemView");
  return logger;
}

Logger& GemLog() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouseMenu_GemTabContentView");
  return logger;
}

// Gives null both for missing data and for data without a definition, so callers need one test.
// The pointer is borrowed from the data and must not be kept beyond it.
const PremiumCurrencyPackDefinition* PackOf(const ShopV2_PremiumCurrencyItemData* data) {
  return data ? data->ItemDefinition.get() : nullptr;
}

// An empty name and an unknown one both end as null, so the caller has a single failure to handle.
std::shared_ptr<const MatchObjectDefinition> DefinitionNamed(const std::string& name) {
  std::shared_ptr<MatchObjectDefinition> found;
  if (name.empty() || !MatchObjectDefinition::Definitions.TryGetValue(name, found)) return nullptr;
  return found;
}

}  // namespace

// --- DragonHouseMenu_ShopItemView

DragonHouseMenu_ShopItemData* DragonHouseMenu_ShopItemView::ItemData() const {
  // The cast gives null when the element has no data or data of another kind, which is why the
  // methods below test the result before they use it.
  return dynamic_cast<DragonHouseMenu_ShopItemData*>(Data().get());
}

std::int32_t DragonHouseMenu_ShopItemView::QuantityRemaining() const {
  const DragonHouseMenu_ShopItemData* data = ItemData();
  // Has a meaning only for an item with HasInstanceLimit. With a limit of 3 and 1 purchase it
  // gives 2; it can drop below zero if the count exceeds the limit, so callers compare with <= 0
  // and not with == 0.
  return data ? data->ShopItemDefinition->Limit - data->TimesPurchased : 0;
}

std::int32_t DragonHouseMenu_ShopItemView::GetCostAmount() const {
  const DragonHouseMenu_ShopItemData* data = ItemData();
  return data ? data->Cost : 0;
}

CurrencyID DragonHouseMenu_ShopItemView::GetCostCurrency() const {
  const DragonHouseMenu_ShopItemData* data = ItemData();
  return data ? data->ShopItemDefinition->CurrencyType : kNoCurrency;
}

std::string DragonHouseMenu_ShopItemView::GetAnalyticsStoreType() const {
  const DragonHouseMenu_ShopItemData* data = ItemData();
  // The && binds tighter than the ?:, so an element without data reports "dh_shop" as well.
  return data && data->ShopItemDefinition->ShowInShopMenu_Eggs ? "egg_shop" : "dh_shop";
}

bool DragonHouseMenu_ShopItemView::WorldIconKillTweens() const {
  const DragonHouseMenu_ShopItemData* data = ItemData();
  // The conditional yields a temporary shared pointer, and the const reference keeps it alive to
  // the end of the function.
  const auto& object = data ? data->ShopItemDefinition->ObjectDef : nullptr;
  return object && object->IsEgg;
}

std::string DragonHouseMenu_ShopItemView::GetEconSpendLocation() const {
  const BaseShopItemData* data = _itemData();
  // An item in row 2, column 1 reports "DH_Shop:[2,1]"; without data it reports "DH_Shop:[0,0]".
  // The purchase sends the same text to the charge and to the analytics.
  return TextFormat::Format("DH_Shop:[{0},{1}]", {data ? data->Row : 0, data ? data->Column : 0});
}

void DragonHouseMenu_ShopItemView::RefreshItemState() {
  const DragonHouseMenu_ShopItemData* data = ItemData();
  // The order decides: an item that is already unlocked stays Unlocked even if ReadyToUnlock is
  // set too, and missing data counts as Locked.
  if (data && data->IsUnlocked)
    _itemState = ItemState::Unlocked;
  else if (data && data->ReadyToUnlock)
    _itemState = ItemState::TapToUnlock;
  else
    _itemState = ItemState::Locked;
}

void DragonHouseMenu_ShopItemView::Render() {
  const DragonHouseMenu_ShopItemData* data = ItemData();
  if (!data) return;
  // The shared drawing of the base comes first; the steps below then set the parts that belong to
  // a shop item.
  BaseShopScrollViewElement::Render();
  const ShopMenu_ItemDefinition& definition = *data->ShopItemDefinition;
  RenderLockedSwitch(definition.StarsToUnlock);
  if (definition.ObjectDef) {
    RenderItemLabels(*definition.ObjectDef);
    RenderRarity(*definition.ObjectDef);
  }
  RenderCost();
  // Quantity: only an unlocked item shows it, and only a limited one counts.
  if (StateSwitch* soldOut = SoldOutSwitch.Get()) {
    soldOut->gameObject().SetActive(data->IsUnlocked);
    // Both conditions are needed, since the remaining count of an unlimited item says nothing.
    // With a limit of 3 and 3 purchases, 0 are left and the state is "soldout".
    soldOut->SetState(data->HasInstanceLimit && QuantityRemaining() <= 0 ? "soldout" : "remaining");
  }
  UIUtils::SafeSetActive(ItemCount, data->HasInstanceLimit);
  UIUtils::SafeSetActive(ItemRemainingBadge, data->HasInstanceLimit);
  if (platform::GameObject* count = ItemCount.Get())
    UIUtils::SafeSetText(count->GetComponent<platform::TextLabel>(),
                         TextFormat::Format(ScriptLocalization::Get("Script/Smart_Timed_Shop_Quantity_Left"),
                                            {QuantityRemaining()}));
  // The rays point out an item that is unlocked but not yet seen, and only while the player is in
  // camp.
  const bool inCamp = DragonHouseManager::Services().IsInCamp();
  RenderRays(!data->HasSeen() && data->IsUnlocked && inCamp);
}

void DragonHouseMenu_ShopItemView::BT_Tap() {
  DragonHouseMenu_ShopItemData* data = ItemData();
  if (!data) return;
  // Unlocking and buying take separate taps: this branch returns, so the tap that unlocks an item
  // cannot spend anything.
  if (_itemState == ItemState::TapToUnlock) {
    AudioManager::Play(SoundClipId::SFX_Unlock);
    AudioManager::Play(SoundClipId::SFX_LevelComplete_1);
    ShopSaveManager::NewUnlockActivated(data->SaveId());
    DragonHouseMenu_Manager::MarkShopItemSeen(data->SaveId());
    platform::EngineLog::Log("Dragon house: the shop item " + data->SaveId() + " is unlocked");
    // The unlock is recorded and the item marked seen before its properties are refreshed; the
    // badge count and the drawing follow, so that they work with the refreshed item.
    data->RefreshDynamicProperties();
    DragonHouseMenu_Manager::RecalculateBadgeCountForTab(Tab::Shop, false);
    Render();
    RenderItemIcon();
    // Render sets the rays by its own test, which asks for an unseen item. This call has to come
    // after it, so that the rays show for the fresh unlock whatever that test gave.
    RenderRays(true);
    return;
  }
  // A tap on a locked or sold-out item falls through here and does nothing.
  if (_itemState == ItemState::Unlocked && !data->IsSoldOut) {
    TryPurchase(data->ShopItemDefinition->ObjectDef);
    Render();
  }
}

void DragonHouseMenu_ShopItemView::BT_ItemInfoPressed() {
  const DragonHouseMenu_ShopItemData* data = ItemData();
  if (!data) return;
  // A limited item with nothing left opens no info.
  if (data->HasInstanceLimit && QuantityRemaining() <= 0) return;
  auto* bus = DragonHouseManager::Services().EventBus();
  if (!bus) return;
  // The callback can be called long after this method has returned, when the list may have dropped
  // the element. The handle lets it find that out, where a captured raw pointer would dangle.
  const platform::Handle<DragonHouseMenu_ShopItemView> self(this);
  DragonHouseMenu_ItemInfoParams params;
  params.MatchObjectDefinition = data->ShopItemDefinition->ObjectDef;
  params.CostAmount = GetCostAmount();
  params.CostCurrency = GetCostCurrency();
  params.BuyButtonCallback = [self] {
    // Buying from the info goes through BT_Tap, so the same state checks apply as for a tap on the
    // element itself. For an item that still waits for its unlock, this activates the unlock
    // instead of buying.
    if (DragonHouseMenu_ShopItemView* element = self.Get()) element->BT_Tap();
  };
  bus->RaiseEvent(SystemEventType::DragonHouseItemInfoPressed, BoxedValue::Box(std::move(params)));
}

void DragonHouseMenu_ShopItemView::ExecutePurchase() {
  if (DragonHouseMenu_ShopItemData* data = ItemData()) {
    ExecuteShopItemPurchase(*data, EnumEconSpendType::BUY_ITEM);
    // The purchase has changed the limit count and perhaps the price, so the properties are
    // refreshed before the element is drawn again. This also runs after a refused purchase.
    data->RefreshDynamicProperties();
    Render();
  } else {
    // ExecuteShopItemPurchase clears the in-progress mark on each of its exits; without data it is
    // not called, so the mark has to be cleared here.
    ResetPurchaseInProgress();
  }
}

// Works in two halves: up to the charge each failure logs, clears the in-progress mark and returns
// with nothing sold; after the charge there is no early exit, so the basket, the limit and the
// save all follow. Keep new checks before the charge, or a player could pay and get nothing.
void DragonHouseMenu_ShopItemView::ExecuteShopItemPurchase(DragonHouseMenu_ShopItemData& item,
                                                           EnumEconSpendType spendType) {
  const ShopMenu_ItemDefinition& definition = *item.ShopItemDefinition;
  const auto& object = definition.ObjectDef;
  const CurrencyID currency = definition.CurrencyType;
  // Taken once, so that the charge, the log line and the tracking all use the same price.
  const std::int32_t cost = item.Cost;
  // The limit record is made (and saved by the catalogue) before anything of the purchase changes.
  SaveData_ShopLimitedItem* limit = item.HasInstanceLimit ? ShopSaveManager::TryGetItemPurchaseLimit(&definition) : nullptr;
  // The first reason that applies is the one logged. A price of 0 passes. With a limit of 3, a
  // record at 2 passes and becomes 3 below, and a record at 3 is refused; a null limit skips this
  // test as well as the count.
  const char* refusal = nullptr;
  if (!object)
    refusal = "it has no object";
  else if (cost < 0)
    refusal = "its price is negative";
  else if (limit && limit->m_totalPurchased >= definition.Limit)
    refusal = "it is sold out";
  if (refusal) {
    ShopLog().Error("The shop item " + definition.SaveID + " was not sold: " + refusal);
    ResetPurchaseInProgress();
    return;
  }
  AudioManager::Play(SoundClipId::SFX_BuyFromShop);
  const std::string location = GetEconSpendLocation();
  const CurrencySource source{object->PrefabName, -1, std::nullopt};
  // Nothing has been added to the basket or counted yet, so a failed charge needs no undoing.
  if (!Currencies::Charge(currency, cost, spendType, &source, object->PrefabName, {}, location).charged) {
    ShopLog().Error("The shop item " + definition.SaveID + " could not be charged; nothing is sold");
    ResetPurchaseInProgress();
    return;
  }
  // Marks the point where the price is charged but the basket, the limit record and the save have
  // yet to follow.
  TestKillPoint::Reach(k_chargedKillPoint);
  DragonHouseManager::AddItemToBasket(*object);
  // Raises the same record that was tested above.
  if (limit) ++limit->m_totalPurchased;
  // Both tests are needed, because the tag is optional and is dereferenced in the call.
  if (definition.HasPermaCostIncrement() && definition.PermaIncrementTag)
    PermaCostIncManager::ItemPurchasedWithIncrementTag(*definition.PermaIncrementTag, definition.PermaCostIncrement);
  platform::EngineLog::Log("Dragon house: the shop sold " + object->PrefabName + " for " + std::to_string(cost) + " " +
                           CurrencyIDName(currency));
  // The tracking hook is optional; without one the sale goes on unchanged.
  if (const auto& track = Services().trackStoreOrBuildPurchase) track(object->PrefabName, cost, currency);
  QVAnalyticsHelper::SendStoreFunnelEvent(GetAnalyticsStoreType(), "success", AnalyticsView(AnalyticsItems::Of(object.get())),
                                          -1, StoreFunnelScreen(), location);
  // Counted by object, apart from the limit record, which belongs to the shop item. Unlimited
  // items are counted here too.
  PurchaseHistoryManager::IncPurchaseCount(*object);
  ResetPurchaseInProgress();
  // The charge, the limit record and the basket entry go to the save together.
  DragonHouseManager::Save();
  // Marks the point where the sale is saved but the basket event has not been raised.
  TestKillPoint::Reach(k_savedKillPoint);
  // Raised last, so a listener is told of the purchase only after the basket entry was added and
  // Save was called. Without a bus the sale still stands.
  if (auto* bus = DragonHouseManager::Services().EventBus())
    bus->RaiseEvent(SystemEventType::DragonHouseBasketItemPurchased, object);
}

// --- DragonHouseMenu_GemItemView

ShopV2_PremiumCurrencyItemData* DragonHouseMenu_GemItemView::ItemData() const {
  return dynamic_cast<ShopV2_PremiumCurrencyItemData*>(Data().get());
}

void DragonHouseMenu_GemItemView::Render() {
  // Runs before the pack is looked up, so an element without a pack still gets the base's drawing
  // and nothing more.
  BaseShopScrollViewElement::Render();
  const ShopV2_PremiumCurrencyItemData* data = ItemData();
  const PremiumCurrencyPackDefinition* pack = PackOf(data);
  if (!pack) return;
  UIUtils::SafeSetText(Name.Get(), pack->LocalizedProductName);
  // A subscription words its gems through a localised payout text; another pack shows the bare
  // amount, so 500 gems read "+500".
  UIUtils::SafeSetText(GemAmountLabel.Get(),
                       data->IsSubscription
                           ? TextFormat::Format(ScriptLocalization::Get("Dialogs/ShopV2_SubscriptionPayout_Label"),
                                                {pack->NumberOfGems})
                           : TextFormat::Format("+{0}", {pack->NumberOfGems}));
  UIUtils::SafeSetText(PriceLabel.Get(), pack->LocalizedCost);
  // The subscription test comes first, so a subscription that also has an instance limit is shown
  // as a subscription, not as "oneTime".
  UIUtils::SafeSetState(SubscriptionStateSwitch,
                        data->IsSubscription ? "subscription" : (data->HasInstanceLimit ? "oneTime" : ""));
  if (data->IsSubscription) {
    // Only the word for days is localised; the number always stands before it. All description
    // labels get the same text.
    const std::string days = std::to_string(data->SubscriptionLength) + " " + ScriptLocalization::Get("Script/Days");
    for (const auto& text : Description) UIUtils::SafeSetText(text.Get(), days);
  }
  if (StateSwitch* soldOut = SoldOutSwitch.Get()) {
    soldOut->gameObject().SetActive(data->HasInstanceLimit);
    soldOut->SetState(data->IsSoldOut ? "soldout" : "remaining");
  }
  // The braces hold the argument list, so the label is given the fixed number 1, in line with the
  // "oneTime" state of a limited pack. It is not read from the data.
  if (platform::GameObject* count = ItemCount.Get())
    UIUtils::SafeSetText(count->GetComponent<platform::TextLabel>(),
                         TextFormat::Format(ScriptLocalization::Get("Script/Smart_Timed_Shop_Quantity_Left"), {1}));
  const std::size_t bundles = pack->BundleItems.size();
  // Stops at the shorter of the two lists: with five slots and three bundle items, slots 0 to 2
  // are filled, and bundle items beyond the last slot are not shown.
  for (std::size_t i = 0; i < BonusObjects.size() && i < bundles; ++i) {
    const BundleItem& item = pack->BundleItems[i];
    // A single item needs no number, so its label is hidden; an amount of 3 reads "x3".
    UIUtils::SafeSetActive(BonusObjects[i].Quantity, item.Amount != 1);
    if (item.Amount != 1)
      UIUtils::SafeSetText(BonusObjects[i].Quantity.Get(), TextFormat::Format("x{0}", {item.Amount}));
  }
  RenderRays(false);
  UIUtils::SafeSetActive(ValueMultiplierBadgeContainer, data->HasValueStamp);
  if (data->HasValueStamp)
    UIUtils::SafeSetText(ValueMultiplierBadgeLabel.Get(),
                         TextFormat::Format(ScriptLocalization::Get("Script/ValueMultiple"), {data->ValueStampLabel}));
}

// The one place that makes or drops the bonus icons; Render sets only their quantity labels. The
// base handles the change first.
void DragonHouseMenu_GemItemView::OnViewportVisibilityChanged() {
  BaseShopScrollViewElement::OnViewportVisibilityChanged();
  RenderBonusIcons();
}

void DragonHouseMenu_GemItemView::RenderBonusIcons() {
  const PremiumCurrencyPackDefinition* pack = PackOf(ItemData());
  // An element whose state is not Unlocked is treated like one out of view and holds no icons.
  const bool away = VisibilityState() == ViewportVisibility::NotInViewport || _itemState != ItemState::Unlocked;
  for (std::size_t i = 0; i < BonusObjects.size(); ++i) {
    Component_UGUI_DrawnObjectIcon* icon = BonusObjects[i].Icon.Get();
    if (!icon) continue;
    if (away) {
      // Scrolling away gives up the drawn object; it is created again when the element comes back
      // into view.
      icon->Unload();
      continue;
    }
    // Slots past the end of the pack, or all slots when there is no pack, are switched off and
    // unloaded, so an element reused for a smaller pack keeps no icon of the larger one.
    const bool filled = pack && i < pack->BundleItems.size();
    icon->gameObject().SetActive(filled);
    if (filled)
      (void)icon->CreateLayeredObject(pack->BundleItems[i].BundleItemID, Component_UGUI_DrawnObjectIcon::LayerOptions{});
    else
      icon->Unload();
  }
}

// The tap's outcomes are all reported through here, so they carry the same pack, screen and
// location. The details name the reason of a failure and are empty otherwise.
void DragonHouseMenu_GemItemView::SendPurchaseFunnel(const std::string& type, const std::string& details) const {
  const PremiumCurrencyPackDefinition* pack = PackOf(ItemData());
  QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", type, AnalyticsView(AnalyticsItems::Of(pack)), StoreFunnelScreen(),
                                             std::nullopt, details, GetEconSpendLocation());
}

void DragonHouseMenu_GemItemView::BT_Tap() {
  if (_itemState != ItemState::Unlocked) return;
  ShopV2_PremiumCurrencyItemData* data = ItemData();
  if (!data || !data->ItemDefinition) return;
  // A tap reports either one "fail" with its reason or one "itemClicked": the click is sent only
  // after both billing checks have passed.
  if (!Billing::Ready()) {
    SendPurchaseFunnel("fail", "not_ready_item");
    return;
  }
  if (Billing::TransactionInProgress()) {
    SendPurchaseFunnel("fail", "transaction_inprogress");
    return;
  }
  SendPurchaseFunnel("itemClicked", {});
  platform::EngineLog::Log("Dragon house: the gem tab buys " + data->ItemDefinition->UnityID);
  // A subscription is not sent to the store from here but handed to the confirmation hook; with no
  // hook installed the tap ends here.
  if (data->IsSubscription) {
    if (const auto& confirm = Services().confirmSubscription) confirm(data->ItemDefinition);
    return;
  }
  (void)Billing::TryMakePurchase(data->ItemDefinition);
}

// The index counts the pack's bundle items from 0. With three items, -1 and 3 are both ignored.
void DragonHouseMenu_GemItemView::BT_BonusItem(std::int32_t index) {
  const PremiumCurrencyPackDefinition* pack = PackOf(ItemData());
  if (!pack || index < 0 || static_cast<std::size_t>(index) >= pack->BundleItems.size()) return;
  ShowInfoForBonusItem(pack->BundleItems[static_cast<std::size_t>(index)]);
}

void DragonHouseMenu_GemItemView::ShowInfoForBonusItem(const BundleItem& item) { ShowGemPackBonusItemInfo(item); }

// Unlike BT_BonusItem, this shows the bonus in the house's own item info, through the event bus.
// The five numbered button handlers pass 0 to 4, which can exceed a small pack, so the range is
// checked here.
void DragonHouseMenu_GemItemView::OnBonusItemPressed(std::int32_t index) {
  const PremiumCurrencyPackDefinition* pack = PackOf(ItemData());
  if (!pack || index < 0 || static_cast<std::size_t>(index) >= pack->BundleItems.size()) return;
  auto object = DefinitionNamed(pack->BundleItems[static_cast<std::size_t>(index)].BundleItemID);
  auto* bus = DragonHouseManager::Services().EventBus();
  // A bundle item whose ID names no match object has no info to show.
  if (!object || !bus) return;
  DragonHouseMenu_ItemInfoParams params;
  params.MatchObjectDefinition = std::move(object);
  // The bonus comes with its pack and has no price of its own, so no currency is given and the buy
  // callback is left unset.
  params.CostCurrency = kNoCurrency;
  bus->RaiseEvent(SystemEventType::DragonHouseItemInfoPressed, BoxedValue::Box(std::move(params)));
}

// --- DragonHouseMenu_GemTabContentView

std::string DragonHouseMenu_GemTabContentView::GetScrollViewElement(const QVScrollViewElementData& item) {
  // Casting the pointer gives null for other item data instead of throwing, and such an item gets
  // the normal template.
  const auto* pack = dynamic_cast<const ShopV2_PremiumCurrencyItemData*>(&item);
  return pack && pack->IsSubscription ? SubscriptionTemplate : NormalTemplate;
}

void DragonHouseMenu_GemTabContentView::OnInit() {
  // OnInit runs again each time the tab is rebuilt; without this step each rebuild would add one
  // more subscription.
  UnsubscribeItems();
  if (Events* bus = DragonHouseManager::Services().EventBus()) {
    bus->Subscribe(SystemEventType::DragonHousePremiumItemsUpdated,
                   Listener::Bind<&DragonHouseMenu_GemTabContentView::OnPremiumItemsUpdated>(this));
    m_itemsBus = bus;
  }
}

void DragonHouseMenu_GemTabContentView::UnsubscribeItems() {
  // The remembered bus is only compared until it proves to be the current one, because a replaced
  // bus may no longer exist. The listener must be bound to the same method and object as in OnInit
  // to match.
  if (m_itemsBus && m_itemsBus == DragonHouseManager::Services().EventBus())
    m_itemsBus->Unsubscribe(SystemEventType::DragonHousePremiumItemsUpdated,
                            Listener::Bind<&DragonHouseMenu_GemTabContentView::OnPremiumItemsUpdated>(this));
  m_itemsBus = nullptr;
}

void DragonHouseMenu_GemTabContentView::OnPremiumItemsUpdated(Events::SystemEvent event) {
  (void)event;
  DragonHouseMenu_TabHost* dialog = Dialog();
  if (!dialog || GetTabType() == TabType::NUM_BEHAVIORS) return;
  // Init returns at once on a tab that is already initialised, so the mark has to be cleared
  // first. Init then reaches OnInit, which drops and renews this very subscription while its event
  // is still being handled.
  ClearInit();
  Init(*dialog, GetTabType());
}

// Reached from the base's Refresh, which has stored the modal definition just before.
void DragonHouseMenu_GemTabContentView::OnRefresh() {
  const bool redirect = _modalDefinition && _modalDefinition->ShowCannotAffordRedirect;
  UIUtils::SafeSetActive(RedirectPopupContainer, redirect);
  if (redirect)
    PlayOpenAnimation();
  else if (platform::CanvasGroup* group = FadeGroup.Get())
    group->SetAlpha(1.0f);
  QVAnalyticsHelper::SendUIEvent_Revised("DH_PremiumCurrencyMenu", "Visible");
}

void DragonHouseMenu_GemTabContentView::CancelAnimations() {
  if (_tweenOpen) StopRoutine(*_tweenOpen);
  if (_tweenHide) StopRoutine(*_tweenHide);
  // The fade is cancelled separately: OpenAnimation starts it and ends, so stopping that routine
  // does not stop the tween.
  if (m_fadeTween) platform::Tweening::Cancel(*m_fadeTween);
  _tweenOpen.reset();
  _tweenHide.reset();
  m_fadeTween.reset();
}

void DragonHouseMenu_GemTabContentView::PlayOpenAnimation() {
  // Without this, the timer of an earlier opening could close the new notice too soon.
  CancelAnimations();
  if (platform::CanvasGroup* group = FadeGroup.Get()) {
    // Set at once, so the content stays hidden during the wait that OpenAnimation begins with.
    group->SetAlpha(0.0f);
    _tweenOpen = StartRoutine(OpenAnimation());
  }
  // Started even without a fade group, so the notice still goes away by itself.
  _tweenHide = StartRoutine(HideAnimation());
}

platform::Routine DragonHouseMenu_GemTabContentView::OpenAnimation() {
  co_await platform::WaitForSeconds{0.5};
  // Looked up only after the wait, because the group may be destroyed in the meantime. The tween's
  // callback holds a handle for the same reason.
  platform::CanvasGroup* group = FadeGroup.Get();
  if (!group) co_return;
  const platform::Handle<platform::CanvasGroup> target(group);
  m_fadeTween = platform::Tweening::Value(gameObject(), 0.0f, 1.0f, 0.35f, platform::Ease::Linear, [target](float alpha) {
    if (platform::CanvasGroup* fading = target.Get()) fading->SetAlpha(alpha);
  });
}

platform::Routine DragonHouseMenu_GemTabContentView::HideAnimation() {
  // Both routines start together, and the fade is done after 0.5 + 0.35 = 0.85 s. With the default
  // of 3 s the notice closes after 3.85 s, a full 3 s after the content has appeared. A change to
  // the fade's times has to be made here too.
  co_await platform::WaitForSeconds{static_cast<double>(PopRemainTimeSeconds) + 0.85};
  BT_OnRedirectPopupDismissed();
}

void DragonHouseMenu_GemTabContentView::BT_OnRedirectPopupDismissed() {
  UIUtils::SafeSetActive(RedirectPopupContainer, false);
  // Clears the flag in the shared definition, so another refresh with it does not show the notice
  // again. The timer may call this after a tap already has, which changes nothing further.
  if (_modalDefinition) _modalDefinition->ShowCannotAffordRedirect = false;
}

void DragonHouseMenu_GemTabContentView::OnDisable() {
  // Keeps the timer and the fade from acting on a hidden tab.
  CancelAnimations();
  QVAnalyticsHelper::SendUIEvent_Revised("DH_PremiumCurrencyMenu", "Hidden");
}

void DragonHouseMenu_GemTabContentView::OnDestroy() {
  // This subscription is separate from the base's badge subscription, so it is dropped here before
  // the base's own OnDestroy runs.
  UnsubscribeItems();
  DragonHouseMenu_BaseTabContentView::OnDestroy();
}

// --- Opening from a refused gem price

void OpenDragonHouseGemShop() {
  GemLog().Info("Not enough gems in the house: the menu opens on its gem tab");
  // Only asks the manager to open the menu; the notice appears later, when OnRefresh finds the
  // flag set in the modal definition.
  DragonHouseMenu_Manager::OpenMenu(Tab::IAP, true, "not_enough_gems");
}

}  // namespace ashvale
