/*
 * Shows the daily deals tab and sells its deals: three paid slots and a mystery slot. An item view
 * draws one deal from its data and turns a tap into a reveal or a purchase, depending on the item
 * state. A purchase charges the wallet, records the sale, redraws, saves and then raises an event.
 * The content view hears that event and redraws the anchored element, whose checks depend on the
 * other deals. It also rebuilds its list when new deals arrive and keeps the countdown. It is
 * subscribed only while enabled.
 */
#include "features/dragon_house/menu/DragonHouseMenu_DailyDealsTab.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "assets/audio/AudioManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TestKillPoint.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "features/dragon_house/DragonHouseDailyDeals.h"
#include "features/dragon_house/menu/DragonHouseMenu_ItemData.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/shop/AnalyticsItems.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "save/records/SaveData_Shop.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/UberShop.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using Tab = DragonHouseMenu_Manager::TabType;
using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

// Created at the first call and kept for the process, like the content view's logger below.
Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouseMenu_DailyDealsItemView");
  return logger;
}

Logger& ContentLog() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouseMenu_DailyDealsContentView");
  return logger;
}

// A slot without a saved entry does not count as sold out. With a limit of 2, one purchase gives
// false and two give true; a limit of 0 is sold out from the start.
bool SoldOut(const std::optional<SaveData_TimedShopEntry>& entry) {
  return entry && entry->m_timesPurchased >= entry->m_saleLimit;
}

// Counts sold-out slots, not purchases, and leaves the mystery slot out, so the result runs from 0
// to 3.
std::int32_t SoldPaidSlots() {
  std::int32_t sold = 0;
  for (TimedShopPriceTier slot : {TimedShopPriceTier::One, TimedShopPriceTier::Two, TimedShopPriceTier::Three})
    if (SoldOut(DragonHouseDailyDeals::SlotEntry(slot))) ++sold;
  return sold;
}

}  // namespace

// --- DragonHouseMenu_DailyDealsItemView

DragonHouseMenu_DailyDealsItemData* DragonHouseMenu_DailyDealsItemView::DailyDealsItemData() const {
  // Null both when the view has no data and when the data is of another kind, so each caller has
  // to check the result.
  return dynamic_cast<DragonHouseMenu_DailyDealsItemData*>(Data().get());
}

bool DragonHouseMenu_DailyDealsItemView::IsMysteryItem() const {
  const DragonHouseMenu_DailyDealsItemData* data = DailyDealsItemData();
  return data && data->IsMysterySlot();
}

std::int32_t DragonHouseMenu_DailyDealsItemView::QuantityRemaining() const {
  const DragonHouseMenu_DailyDealsItemData* data = DailyDealsItemData();
  // A limit of 3 with 1 purchase leaves 2. Without data the answer is 0, which reads as sold out.
  return data ? data->SaleLimit() - data->TimesPurchased() : 0;
}

std::int32_t DragonHouseMenu_DailyDealsItemView::GetCostAmount() const {
  const DragonHouseMenu_DailyDealsItemData* data = DailyDealsItemData();
  // The 0 for missing data looks like a free deal, which is why ExecutePurchase checks the data
  // before it asks for the price.
  return data ? data->Cost : 0;
}

CurrencyID DragonHouseMenu_DailyDealsItemView::GetCostCurrency() const {
  const DragonHouseMenu_DailyDealsItemData* data = DailyDealsItemData();
  return data ? data->CostCurrency : kNoCurrency;
}

void DragonHouseMenu_DailyDealsItemView::RefreshItemState() {
  const DragonHouseMenu_DailyDealsItemData* data = DailyDealsItemData();
  // Ready to unlock is tested first and wins if both flags are set, so the deal is revealed before
  // it can be bought. Missing data ends as Locked, where a tap does nothing.
  if (data && data->ReadyToUnlock)
    _itemState = ItemState::TapToUnlock;
  else if (data && data->Unlocked)
    _itemState = ItemState::Unlocked;
  else
    _itemState = ItemState::Locked;
}

void DragonHouseMenu_DailyDealsItemView::Render() {
  DragonHouseMenu_DailyDealsItemData* data = DailyDealsItemData();
  if (!data) return;
  if (data->IsMysterySlot()) {
    // Until it is revealed, the mystery deal's properties are brought up to date at each drawing.
    // Afterwards Render takes them as they are, and whoever changes the deal has to refresh them
    // first.
    if (!data->HasRevealed) data->RefreshDynamicProperties();
    const std::int32_t sold = SoldPaidSlots();
    // The checks fill by number, not by slot: if slots one and three are sold out, the first two
    // checks show Unlocked and the third Locked.
    for (std::size_t i = 0; i < MysteryItemSoldChecks.size(); ++i)
      UIUtils::SafeSetState(MysteryItemSoldChecks[i], static_cast<std::int32_t>(i) < sold ? "Unlocked" : "Locked");
  }
  BaseShopScrollViewElement::Render();
  RenderLockedSwitch(DragonHouseDailyDeals::GetMoodPointsUnlockThreshold(data->Slot));
  // Without a definition the labels and the rarity keep what they showed; the cost and the
  // quantity are still drawn.
  if (const auto& definition = data->MatchObjectDefinition()) {
    RenderItemLabels(*definition);
    RenderRarity(*definition);
  }
  RenderCost();

  const std::int32_t remaining = QuantityRemaining();
  if (StateSwitch* soldOut = SoldOutSwitch.Get()) {
    // Hidden until the deal is revealed, though its state is set in either case.
    soldOut->gameObject().SetActive(data->HasRevealed);
    soldOut->SetState(remaining > 0 ? "remaining" : "soldout");
  }
  if (platform::GameObject* count = ItemCount.Get())
    UIUtils::SafeSetText(count->GetComponent<platform::TextLabel>(),
                         TextFormat::Format(ScriptLocalization::Get("Script/Smart_Timed_Shop_Quantity_Left"), {remaining}));
  // The mystery deal shines while it is revealed and still to be had. The paid deals shine
  // together until the player has seen the day's items.
  if (data->IsMysterySlot())
    RenderRays(data->HasRevealed && remaining > 0);
  else
    RenderRays(!DragonHouseMenu_Manager::HasSeenDailyDealItems());
  Log().Info("Rendering item " + data->PrefabName());
  RenderItemIcon();
}

void DragonHouseMenu_DailyDealsItemView::BT_Tap() {
  DragonHouseMenu_DailyDealsItemData* data = DailyDealsItemData();
  if (!data) return;
  switch (_itemState) {
    case ItemState::TapToUnlock: {
      AudioManager::Play(SoundClipId::SFX_Unlock);
      AudioManager::Play(SoundClipId::SFX_LevelComplete_1);
      // The reveal comes first, then the refresh, then the drawing. For a paid slot Render does
      // not refresh the properties itself, so drawing earlier would show the deal as it was before
      // the tap.
      data->OnTapToReveal();
      DragonHouseDailyDeals::SendDailyDealsEvent(data->IsMysterySlot() ? "RevealFreeItem" : "RevealPaidItem");
      platform::EngineLog::Log("Dragon house: the daily deal " + data->ItemDefinition->TimedShopId + " is revealed");
      data->RefreshDynamicProperties();
      Render();
      RenderItemIcon();
      DragonHouseMenu_Manager::RecalculateBadgeCountForTab(Tab::DailyDeals, false);
      // Has to follow Render, which turns a paid deal's rays off once the items count as seen; the
      // deal just revealed shines all the same.
      RenderRays(true);
      return;
    }
    case ItemState::Unlocked:
      // Only a first check of the limit: ExecutePurchase tests it again just before charging.
      if (data->TimesPurchased() < data->SaleLimit()) TryPurchase(data->MatchObjectDefinition());
      return;
    case ItemState::Locked:
      return;
  }
}

void DragonHouseMenu_DailyDealsItemView::BT_ItemInfoPressed() {
  const DragonHouseMenu_DailyDealsItemData* data = DailyDealsItemData();
  if (!data) return;
  // A deal with a limit of 1 that was bought once opens no pop-up. One with a limit of 0 passes
  // this test and still shows its information.
  if (data->SaleLimit() >= 1 && QuantityRemaining() <= 0) return;
  if (auto* bus = DragonHouseManager::Services().EventBus()) {
    // The pop-up can outlive this element, for instance when the list is rebuilt, so the callback
    // holds a handle and does nothing once the element is gone. Buying there goes through BT_Tap,
    // so the item's state at that moment decides what happens.
    const platform::Handle<DragonHouseMenu_DailyDealsItemView> self(this);
    DragonHouseMenu_ItemInfoParams params;
    params.MatchObjectDefinition = data->MatchObjectDefinition();
    params.CostAmount = GetCostAmount();
    params.CostCurrency = GetCostCurrency();
    params.BuyButtonCallback = [self] {
      if (DragonHouseMenu_DailyDealsItemView* element = self.Get()) element->BT_Tap();
    };
    bus->RaiseEvent(SystemEventType::DragonHouseItemInfoPressed, BoxedValue::Box(std::move(params)));
  }
}

void DragonHouseMenu_DailyDealsItemView::OnCannotAfford(const MatchObjectDefinition& definition) {
  (void)definition;
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/DH_Shop_Dust_Header"),
                         ScriptLocalization::Get("Dialogs/DH_Shop_Dust_Body"),
                         ScriptLocalization::Get("Script/Button_Okay"), true),
                     PopupAdditionMode::STACK);
}

// Carries out the purchase in a fixed order: check, charge, record, report, redraw, save,
// announce. Each way out, early or not, calls ResetPurchaseInProgress, and a new return needs it
// too, or the purchase would stay marked as running.
void DragonHouseMenu_DailyDealsItemView::ExecutePurchase() {
  DragonHouseMenu_DailyDealsItemData* data = DailyDealsItemData();
  const auto definition = data ? data->MatchObjectDefinition() : nullptr;
  if (!data || !definition) {
    ResetPurchaseInProgress();
    return;
  }
  const std::int32_t cost = GetCostAmount();
  const CurrencyID currency = GetCostCurrency();
  // A deal without its saved entry, or sold out meanwhile, sells nothing; prices come only from the
  // checked configuration and a negative one never reaches the wallet.
  const char* refusal = nullptr;
  // The first reason that applies is the one logged: a sold-out deal priced at -5 is reported as
  // sold out. The missing entry is tested first because the count comes from the saved state.
  if (!data->State())
    refusal = "it has no saved entry";
  else if (data->TimesPurchased() >= data->SaleLimit())
    refusal = "it is sold out";
  else if (cost < 0)
    refusal = "its price is negative";
  if (refusal) {
    Log().Error("The daily deal " + data->ItemDefinition->TimedShopId + " was not sold: " + refusal);
    ResetPurchaseInProgress();
    return;
  }
  const std::string location = GetEconSpendLocation();
  // A price of 0 skips the sound and the charge, then follows the same path as a paid deal,
  // including the count, the events and the save.
  if (cost > 0) {
    AudioManager::Play(SoundClipId::SFX_BuyFromShop);
    const CurrencySource source{definition->PrefabName, -1, std::nullopt};
    // Charging comes before the sale is recorded, so a refused charge leaves the deal unsold and
    // its count unchanged.
    if (!Currencies::Charge(currency, cost, EnumEconSpendType::BUY_ITEM_DH_DAILYDEALS, &source, definition->PrefabName,
                            {}, location)
             .charged) {
      Log().Error("The daily deal " + data->ItemDefinition->TimedShopId + " could not be charged; nothing is sold");
      ResetPurchaseInProgress();
      return;
    }
  }
  // Marks the moment when the price is paid but the deal is not yet counted and this method has
  // not yet saved.
  TestKillPoint::Reach(k_chargedKillPoint);
  // Must run before the completion checks below, since SoldPaidSlots reads the saved entries and
  // would otherwise miss this sale.
  DragonHouseDailyDeals::OnDailyDealsItemPurchased(*data->ItemDefinition);
  platform::EngineLog::Log("Dragon house: the daily deal " + data->ItemDefinition->TimedShopId + " sold " +
                           definition->PrefabName + " for " + std::to_string(cost) + " " + CurrencyIDName(currency));

  const bool mystery = data->IsMysterySlot();
  DragonHouseDailyDeals::SendDailyDealsEvent(
      mystery ? "FreeReward" : "Purchase",
      DragonHouseShopItem{definition->PrefabName, cost, 0, CurrencyIDName(currency)});
  // The tracking callback is optional and may be empty.
  if (const auto& track = Services().trackStoreOrBuildPurchase) track(definition->PrefabName, cost, currency);
  QVAnalyticsHelper::SendStoreFunnelEvent("dh_dailydeals", "success", AnalyticsView(AnalyticsItems::Of(definition.get())),
                                          -1, StoreFunnelScreen(), location);
  // With a limit of 1 on each paid slot, the first two sales give counts of 1 and 2 and send
  // nothing more; the third gives 3 and reports the paid deals complete. A sold-out slot cannot be
  // sold again, so this is not repeated for the same deals.
  if (mystery) {
    if (DragonHouseDailyDeals::HasPurchasedAll()) DragonHouseDailyDeals::SendDailyDealsEvent("CompleteAllItems");
  } else if (SoldPaidSlots() == 3) {
    DragonHouseDailyDeals::SendDailyDealsEvent("CompletePaidItems");
  }
  ResetPurchaseInProgress();
  // Refreshed before Render, which does not do so for a revealed deal and would show the old
  // quantity.
  data->RefreshDynamicProperties();
  Render();
  DragonHouseMenu_Manager::RecalculateBadgeCountForTab(Tab::DailyDeals, false);
  // The charge, the deal's count and the basket entry go to the save together.
  DragonHouseManager::Save();
  TestKillPoint::Reach(k_savedKillPoint);
  // Raised after the save, so listeners meet a sale that is already stored. One of them is the
  // content view below, which redraws the anchored element.
  if (auto* bus = DragonHouseManager::Services().EventBus())
    bus->RaiseEvent(SystemEventType::DragonHouseDailyDealsItemPurchased, definition);
}

// --- DragonHouseMenu_DailyDealsContentView

std::string DragonHouseMenu_DailyDealsContentView::GetScrollViewElement(const QVScrollViewElementData& item) {
  const auto* deal = dynamic_cast<const DragonHouseMenu_DailyDealsItemData*>(&item);
  // Data of any other kind gets the normal template too.
  return deal && deal->IsMysterySlot() ? MysteryTemplate : NormalTemplate;
}

std::string DragonHouseMenu_DailyDealsContentView::TimerLabel(std::int64_t secondsRemaining) {
  // One second left still shows the running countdown; 0 or less shows the finished text.
  if (secondsRemaining <= 0) return ScriptLocalization::Get("Dialogs/ShopV2_VavuShop_TimerComplete_Label");
  return TextFormat::Format(
      ScriptLocalization::Get("Dialogs/ShopV2_VavuShop_TimerInProgress_Label"),
      {UberShop::FormatTime(std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(secondsRemaining)))});
}

void DragonHouseMenu_DailyDealsContentView::OnEnable() {
  // Before the first Init the dialog's own Init builds the list.
  if (DragonHouseMenu_TabHost* dialog = Dialog()) {
    // Due deals are drawn and the menu's items reset before Init, so the list starts from the new
    // ones. This view subscribes only at the end of the method, so it cannot leave this work to
    // OnDealsUpdated.
    if (DragonHouseDailyDeals::ShouldRefresh()) {
      ContentLog().Info("The daily deals are due: drawn anew before the list is built");
      DragonHouseDailyDeals::CheckRefreshItems();
      DragonHouseMenu_Manager::ResetDailyDealItems();
    }
    // The earlier initialisation is dropped first so that Init builds the list afresh, with the
    // state the deals have now.
    ClearInit();
    Init(*dialog, Tab::DailyDeals);
  }
  if (Component_UGUI_DrawnObjectIcon* icon = DailyDealsWorldIcon.Get()) {
    icon->gameObject().SetActive(true);
    (void)icon->CreateLayeredObject(k_worldIconTemplate, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                                    Component_UGUI_DrawnObjectIcon::Tweens::Keep);
  }
  SubscribePurchases();
}

// Undoes what OnEnable set up: the icon's object is unloaded and both subscriptions end, so a
// hidden tab does not react to sales.
void DragonHouseMenu_DailyDealsContentView::OnDisable() {
  if (Component_UGUI_DrawnObjectIcon* icon = DailyDealsWorldIcon.Get()) icon->Unload();
  UnsubscribePurchases();
}

void DragonHouseMenu_DailyDealsContentView::OnDestroy() {
  // Changes nothing if OnDisable has already unsubscribed, because the remembered bus is null by
  // then.
  UnsubscribePurchases();
  DragonHouseMenu_BaseTabContentView::OnDestroy();
}

void DragonHouseMenu_DailyDealsContentView::OnInit() {
  // Puts the last update before any clock value, so the Tick below writes the label at once.
  _lastUpdate = -1;
  _timeRemaining = DragonHouseDailyDeals::GetTimeRemaining();
  Tick();
}

void DragonHouseMenu_DailyDealsContentView::Update() { Tick(); }

void DragonHouseMenu_DailyDealsContentView::Tick() {
  const std::int64_t now = DragonHouseDailyDeals::Now();
  // Runs every frame but works only when the clock has moved on: after 100, another 100 returns
  // and 101 updates the label. If the clock goes back to 90, the label waits until 100 is passed
  // or OnInit resets the mark.
  if (_lastUpdate >= now) return;
  _lastUpdate = now;
  _timeRemaining = DragonHouseDailyDeals::GetTimeRemaining();
  UIUtils::SafeSetText(TimerText.Get(), TimerLabel(_timeRemaining));
}

void DragonHouseMenu_DailyDealsContentView::OnItemPurchased(Events::SystemEvent event) {
  (void)event;
  // The bought element has redrawn itself in ExecutePurchase. The anchored one needs a push, as
  // its checks count sales made on other elements.
  if (platform::GameObject* anchored = AnchoredElementView())
    if (auto* element = anchored->GetComponent<DragonHouseMenu_DailyDealsItemView>()) element->Render();
}

void DragonHouseMenu_DailyDealsContentView::OnDealsUpdated(Events::SystemEvent event) {
  (void)event;
  // The manager has made the new deals' items (it hears the event first): the list takes them.
  DragonHouseMenu_TabHost* dialog = Dialog();
  // A list that was never built is left alone; the dialog's Init will build it from the current
  // deals.
  if (!dialog || !IsInit()) return;
  ClearInit();
  Init(*dialog, Tab::DailyDeals);
}

void DragonHouseMenu_DailyDealsContentView::SubscribePurchases() {
  // Ends an earlier subscription first, so calling this twice does not make the view hear each
  // event twice.
  UnsubscribePurchases();
  if (Events* bus = DragonHouseManager::Services().EventBus()) {
    bus->Subscribe(SystemEventType::DragonHouseDailyDealsItemPurchased,
                   Listener::Bind<&DragonHouseMenu_DailyDealsContentView::OnItemPurchased>(this));
    bus->Subscribe(SystemEventType::DragonHouseDailyDealsUpdated,
                   Listener::Bind<&DragonHouseMenu_DailyDealsContentView::OnDealsUpdated>(this));
    m_purchaseBus = bus;
  }
}

void DragonHouseMenu_DailyDealsContentView::UnsubscribePurchases() {
  // The remembered bus is used only if it is still the current one; after a change of services the
  // old pointer might no longer be valid. The listeners are bound again from the same methods and
  // object, which is how the bus can match them with those subscribed.
  if (m_purchaseBus && m_purchaseBus == DragonHouseManager::Services().EventBus()) {
    m_purchaseBus->Unsubscribe(SystemEventType::DragonHouseDailyDealsItemPurchased,
                               Listener::Bind<&DragonHouseMenu_DailyDealsContentView::OnItemPurchased>(this));
    m_purchaseBus->Unsubscribe(SystemEventType::DragonHouseDailyDealsUpdated,
                               Listener::Bind<&DragonHouseMenu_DailyDealsContentView::OnDealsUpdated>(this));
  }
  m_purchaseBus = nullptr;
}

}  // namespace ashvale
