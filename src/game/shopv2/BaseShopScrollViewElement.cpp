/*
 * Draws one element of a shop list and carries its purchase from the tap to the charge. Subclasses
 * supply price, currency and item state through virtual methods, and the game supplies its parts
 * through one shared set of services. A tap creates a ShopPendingPurchase, which passes the
 * affordability check, then a confirmation for a gem price and, for a limited category, a purchase
 * count. The static purchase functions work on that shared record rather than on the element, so
 * late answers find their data even when the list is gone. Settling the record ends the purchase
 * and frees the element for the next tap.
 */
#include "game/shopv2/BaseShopScrollViewElement.h"

#include <array>
#include <utility>

#include "app/IPurchaseLimitService.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/shop/AnalyticsItems.h"
#include "game/shop/BaseShopItemData.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "net/Logger.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/RectTransform.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using Listener = BaseShopScrollViewElement::Events::SystemEventListener;

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.BaseShopScrollViewElement");
  return logger;
}

// The set of the game context in use, else the process one.
ShopElementServices& ServicesStore() {
  // The reference is mutable because InstallServices assigns through it; callers outside get the
  // const view from Services().
  return ContextSlot<ShopElementServices>::Current();
}

// Gives the state name that RenderRarity passes to the rarity switch, by position in the table:
// value 4 gives "Epic". A negative value becomes a huge index through the cast, so it fails the
// same bound check as 9 and above and gives "NONE".
const char* RarityName(RarityID rarity) {
  static constexpr std::array<const char*, 9> kNames = {"NONE", "Common",    "Uncommon", "Rare", "Epic",
                                                        "Legendary", "Mythical", "Premium",  "Event"};
  const auto index = static_cast<std::size_t>(rarity);
  return index < kNames.size() ? kNames[index] : "NONE";
}

void SetText(const platform::Handle<platform::TextLabel>& label, const std::string& text) {
  if (platform::TextLabel* target = label.Get()) target->SetText(text);
}

// Unlike SetText, this also hides the label's object when the text is empty and shows it again
// once there is text.
void ShowText(const platform::Handle<platform::TextLabel>& label, const std::string& text) {
  platform::TextLabel* target = label.Get();
  if (!target) return;
  target->SetText(text);
  target->gameObject().SetActive(!text.empty());
}

// Replaces every occurrence. The search resumes behind the inserted text, so a replacement that
// itself contains the placeholder is not expanded again and cannot loop.
void Replace(std::string& text, std::string_view from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

const ShopElementServices& BaseShopScrollViewElement::Services() { return ServicesStore(); }
// Replaces the whole set, so entries left unset in the new one are unset from then on. Callers
// test an entry before calling it, since calling an empty std::function throws.
void BaseShopScrollViewElement::InstallServices(ShopElementServices services) { ServicesStore() = std::move(services); }

const char* BaseShopScrollViewElement::ItemStateName(ItemState state) {
  switch (state) {
    case ItemState::Locked:
      return "Locked";
    case ItemState::TapToUnlock:
      return "TapToUnlock";
    case ItemState::Unlocked:
      return "Unlocked";
  }
  // Reached only by a value outside the enum, which then shows as locked.
  return "Locked";
}

// Null both when the element has no data and when its data is of another type, so callers check
// the result.
BaseShopItemData* BaseShopScrollViewElement::_itemData() const {
  return dynamic_cast<BaseShopItemData*>(Data().get());
}

// An element without a currency counts as not affordable, whatever its amount.
bool BaseShopScrollViewElement::CanAfford() const {
  const CurrencyID currency = GetCostCurrency();
  return currency != kNoCurrency && Currencies::CanAfford(currency, GetCostAmount());
}

std::string BaseShopScrollViewElement::StoreFunnelScreen() const { return CurrentStoreFunnelScreen(); }

void BaseShopScrollViewElement::SendStoreFunnel(const std::string& type, const std::string& screen,
                                                const MatchObjectDefinition* definition) const {
  QVAnalyticsHelper::SendStoreFunnelEvent(GetAnalyticsStoreType(), type, AnalyticsView(AnalyticsItems::Of(definition)), -1,
                                          screen, {}, GetEconSpendLocation());
}

// --- Rendering

void BaseShopScrollViewElement::Render() {
  // The state comes first: RenderItemIcon draws only when _itemState is Unlocked and would
  // otherwise decide on the old state.
  RefreshItemState();
  RenderItemIcon();
}

void BaseShopScrollViewElement::OnDeactivate() {
  // The icon is released before the subclass's own cleanup runs in OnDeactivate_Protected.
  if (Component_UGUI_DrawnObjectIcon* icon = WorldIconView.Get()) icon->Unload();
  OnDeactivate_Protected();
}

void BaseShopScrollViewElement::OnViewportVisibilityChanged() {
  QVScrollViewElement::OnViewportVisibilityChanged();
  const ViewportVisibility state = VisibilityState();
  // Repeated notifications with the same state do nothing. A change between two states that are
  // both not NotInViewport still refreshes the item and its icon.
  if (state != _lastVisibilityState) {
    if (state == ViewportVisibility::NotInViewport) {
      // Out of view only drops the icon; the item data is not read, which also keeps a disable
      // while the game shuts down (its shop and item data already gone) from reaching them.
      if (Component_UGUI_DrawnObjectIcon* icon = WorldIconView.Get()) icon->Unload();
    } else {
      RefreshItemState();
      RenderItemIcon();
    }
  }
  // Stored last, because the comparison above needs the previous state.
  _lastVisibilityState = state;
}

void BaseShopScrollViewElement::RenderItemIcon() {
  Component_UGUI_DrawnObjectIcon* icon = WorldIconView.Get();
  if (!icon) return;
  // Render can run while the element is out of view; this check keeps it from loading an icon
  // there.
  if (VisibilityState() == ViewportVisibility::NotInViewport) {
    icon->Unload();
    return;
  }
  if (_itemState != ItemState::Unlocked) return;
  const BaseShopItemData* data = _itemData();
  if (!data) return;
  icon->gameObject().SetActive(true);
  Component_UGUI_DrawnObjectIcon::LayerOptions options;
  options.sortingOrder = 10;
  // The scale is read now and captured by value, so the callback does not depend on the item data
  // still existing when it is called.
  const float scale = data->IconScale();
  options.scale = [scale](const MatchObjectDefinition&) { return scale; };
  options.tweens = WorldIconKillTweens() ? Component_UGUI_DrawnObjectIcon::Tweens::Kill
                                         : Component_UGUI_DrawnObjectIcon::Tweens::Keep;
  icon->CreateLayeredObject(data->PrefabName(), options);
}

// Needs an icon with a RectTransform and does nothing without one. The rest position is recorded
// on the first shake and reused: with rest x 10 and amount x 5, a second shake that interrupts the
// first at x 13 starts again from 10, not 13.
void BaseShopScrollViewElement::Jiggle(platform::Vector2 amount) {
  Component_UGUI_DrawnObjectIcon* icon = WorldIconView.Get();
  platform::RectTransform* rect = icon ? icon->gameObject().GetComponent<platform::RectTransform>() : nullptr;
  if (!rect) return;
  if (m_jiggleTween) platform::Tweening::Cancel(*m_jiggleTween);
  // Every shake starts from where the icon rests, so shakes cut short never move it.
  if (!m_iconRestPosition) m_iconRestPosition = rect->anchoredPosition();
  rect->SetAnchoredPosition(*m_iconRestPosition);
  const platform::Vector2 rest = *m_iconRestPosition;
  // The punch ease swings towards the target and comes back to the start, so no second tween is
  // needed to return the icon.
  m_jiggleTween = platform::Tweening::MoveAnchored(*rect, {rest.x + amount.x, rest.y + amount.y, 0.0f}, 0.5f,
                                                   platform::Ease::Punch);
}

// The switch takes its state by name, so the layout's states must be called as ItemStateName
// spells them. With 3 stars owned and 5 required the label reads "3/5"; a requirement below 1
// clears it.
void BaseShopScrollViewElement::RenderLockedSwitch(std::int32_t starsRequired) {
  UIUtils::SafeSetState(LockedSwitch, ItemStateName(_itemState));
  SetText(LockedStarCount, starsRequired >= 1 ? TextFormat::Format("{0}/{1}", {CurrentStars(), starsRequired}) : "");
}

// Each label has its own fallback: the name falls back to the prefab name and the details to the
// level text. Description labels have none and are hidden when the text is empty.
void BaseShopScrollViewElement::RenderItemLabels(const MatchObjectDefinition& definition) {
  const std::string shortName = definition.NameShort();
  SetText(Name, shortName.empty() ? definition.PrefabName : shortName);
  const std::string description = definition.DescriptionShort_Base();
  for (const auto& label : Description) ShowText(label, description);
  const std::string category = definition.DisplayCategory();
  SetText(Details, category.empty() ? definition.GetVisibleLevelText() : category);
}

void BaseShopScrollViewElement::RenderRarity(const MatchObjectDefinition& definition) {
  // An object without a rarity is drawn as "NONE".
  UIUtils::SafeSetState(RaritySwitch, RarityName(definition.Rarity ? definition.Rarity->Rareness : RarityID::NONE));
}

// The base hides the container; a subclass with seasonal offers overrides this.
void BaseShopScrollViewElement::RenderSeasonalOffer() { UIUtils::SafeSetActive(SeasonalOfferContainer, false); }

void BaseShopScrollViewElement::RenderCost() {
  const CurrencyID currency = GetCostCurrency();
  if (platform::TextLabel* cost = Cost.Get()) {
    cost->SetText(std::to_string(GetCostAmount()));
    // A gem price keeps the colour the label already has. Other currencies are coloured by
    // affordability, which is why a wallet change has to run this method again.
    if (currency != CurrencyID::Premium)
      cost->SetColor(CanAfford() ? Currencies::Color_CurrencyText_ShopV2 : Currencies::Color_CurrencyTextUnaffordable_ShopV2);
  }
  UIUtils::SafeSetState(CostIconSwitch, CurrencyIDName(currency));
}

void BaseShopScrollViewElement::RenderRays(bool show) { UIUtils::SafeSetActive(PremiumRaysVfx, show); }

// --- Currency changes

void BaseShopScrollViewElement::Subscribe() {
  // Dropping an earlier subscription first keeps the element at one listener, even if Subscribe
  // runs twice without a disable between.
  Unsubscribe();
  const auto& bus = Services().eventBus;
  if (Events* events = bus ? bus() : nullptr) {
    events->Subscribe(SystemEventType::CurrencyChanged, Listener::Bind<&BaseShopScrollViewElement::OnCurrencyChanged>(this));
    // Set only once a bus took the listener, so without a bus Unsubscribe has nothing to undo and
    // returns at once.
    m_subscribed = true;
  }
}

void BaseShopScrollViewElement::Unsubscribe() {
  if (!m_subscribed) return;
  const auto& bus = Services().eventBus;
  // The bus may already be gone at shutdown; the flag is cleared anyway. The listener must be
  // bound to the same method and object as in Subscribe, since that is how it is named to the bus.
  if (Events* events = bus ? bus() : nullptr)
    events->Unsubscribe(SystemEventType::CurrencyChanged, Listener::Bind<&BaseShopScrollViewElement::OnCurrencyChanged>(this));
  m_subscribed = false;
}

void BaseShopScrollViewElement::OnDisable() {
  QVScrollViewElement::OnDisable();
  Unsubscribe();
}

void BaseShopScrollViewElement::OnCurrencyChanged(Events::SystemEvent event) {
  const CurrencyID* currency = event.Data.As<CurrencyID>();
  if (!currency) {
    Log().Error("currency changed event with bad data");
    return;
  }
  // A change of another currency cannot alter this element's price colour, so it is ignored.
  if (*currency == GetCostCurrency()) RenderCost();
}

// --- Purchase

void BaseShopScrollViewElement::OnNotEnoughPremiumCurrency() { Currencies::ShowNotEnoughPremiumCurrency(false); }

// The step holds a handle instead of this, because it may run after the confirmation has outlived
// the element. In that case this default step does nothing, and the purchase still ends in
// CompletePurchase.
std::function<void()> BaseShopScrollViewElement::MakePurchaseStep() {
  const platform::Handle<BaseShopScrollViewElement> self(this);
  return [self] {
    if (BaseShopScrollViewElement* element = self.Get()) element->ExecutePurchase();
  };
}

void BaseShopScrollViewElement::ResetPurchaseInProgress() {
  _purchaseInProgress = nullptr;
  // Settling the record before letting go of it makes a confirmation still on screen, or a limit
  // query still on its way, end without effect.
  if (m_pendingPurchase) m_pendingPurchase->settled = true;
  m_pendingPurchase = nullptr;
}

// Checks the tap, records the purchase and picks its route. A free or non-gem purchase completes
// at once, a gem price opens the confirmation, and a gem price in a restricted category first asks
// for today's count. Currency and cost are read once here and kept in the record, so the
// confirmation shows and charges the same figures.
void BaseShopScrollViewElement::TryPurchase(std::shared_ptr<const MatchObjectDefinition> definition) {
  // A second tap while this element's purchase runs (a confirmation open, a limit count on its
  // way) buys nothing more.
  if (_purchaseInProgress || !definition) return;
  const CurrencyID currency = GetCostCurrency();
  const std::int32_t cost = GetCostAmount();
  // Comes before the funnel event, so a tap refused for this reason is not reported as a click.
  if (currency == CurrencyID::Premium && !Currencies::Services().CanMakePurchase()) {
    PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                           ScriptLocalization::Get("Script/Dialog_CannotSpendGemsChild_Title"),
                           ScriptLocalization::Get("Script/Dialog_CannotSpendGemsChild_Body")),
                       PopupAdditionMode::STACK);
    return;
  }
  SendStoreFunnel("itemClicked", "shop_ui", definition.get());
  if (!Currencies::CanAfford(currency, cost)) {
    SendStoreFunnel("fail", "shop_ui", definition.get());
    if (currency == CurrencyID::Premium)
      OnNotEnoughPremiumCurrency();
    else
      OnCannotAfford(*definition);
    return;
  }
  // Must be set before MakePurchaseStep, since an overriding step finds the object being bought
  // here.
  _purchaseInProgress = definition;
  auto purchase = std::make_shared<ShopPendingPurchase>();
  purchase->object = definition;
  purchase->currency = currency;
  purchase->cost = cost;
  purchase->storeType = GetAnalyticsStoreType();
  purchase->spendLocation = GetEconSpendLocation();
  purchase->element = platform::Handle<BaseShopScrollViewElement>(this);
  // ReleasePurchase compares against this pointer, so it has to be in place before any route below
  // can settle the purchase.
  m_pendingPurchase = purchase;
  purchase->execute = MakePurchaseStep();
  if (cost <= 0 || currency != CurrencyID::Premium) {
    CompletePurchase(purchase);
    return;
  }
  const ShopElementServices& services = Services();
  const std::optional<std::string> category =
      services.restrictedCategory ? services.restrictedCategory(*definition) : std::nullopt;
  IPurchaseLimitService* limits = services.purchaseLimits ? services.purchaseLimits() : nullptr;
  if (!category || !limits) {
    // A limit of 0 means the dialog shows no daily count.
    ConfirmPurchase(purchase, 0, 0);
    return;
  }
  if (limits->IsBusy()) {
    ResetPurchaseInProgress();  // the tap is dropped; the next one asks again
    return;
  }
  const std::string key = *category;
  // The callback captures the record and the key by value, never this, because the answer can
  // arrive after the element is gone.
  limits->GetPurchaseCount(services.playerId ? services.playerId() : std::string(), key,
                           [purchase, key](int count, int limit, const std::string&) {
                             if (purchase->settled) return;
                             const auto& categoryLimit = Services().categoryLimit;
                             // A limit below 1 from the service is replaced by the configured one:
                             // an answer of count 2, limit 0 with a configured 5 shows as 2/5.
                             if (limit < 1 && categoryLimit) limit = categoryLimit(key);
                             ConfirmPurchase(purchase, count, limit);
                           });
}

// Answers the element's own running purchase; without one it does nothing.
void BaseShopScrollViewElement::TryConfirmPurchase(std::int32_t count, std::int32_t limit) {
  if (_purchaseInProgress && m_pendingPurchase) ConfirmPurchase(m_pendingPurchase, count, limit);
}

void BaseShopScrollViewElement::CompletePurchase() {
  if (_purchaseInProgress && m_pendingPurchase) CompletePurchase(m_pendingPurchase);
}

void BaseShopScrollViewElement::CancelPurchase() {
  if (m_pendingPurchase) CancelPurchase(*m_pendingPurchase);
  // Settling normally releases the mark already; this also covers a state where no record is left
  // to settle.
  ResetPurchaseInProgress();
}

std::string BaseShopScrollViewElement::CurrentStoreFunnelScreen() {
  const auto& onMap = Services().onWorldMap;
  // Without an onWorldMap service the answer is "in_game".
  return onMap && onMap() ? "map" : "in_game";
}

namespace {

// The purchase ended (bought, refused or cancelled): a second answer does nothing, and the element
// that started it, if it is still there, takes taps again.
void Settle(ShopPendingPurchase& purchase) {
  purchase.settled = true;
  if (BaseShopScrollViewElement* element = purchase.element.Get()) element->ReleasePurchase(purchase);
}

}  // namespace

void BaseShopScrollViewElement::ReleasePurchase(const ShopPendingPurchase& purchase) {
  // Compares identity, so an earlier purchase whose answer arrives late cannot clear the mark of a
  // newer one.
  if (m_pendingPurchase.get() != &purchase) return;
  // This can drop the last reference to the record, so purchase must not be read from here on.
  m_pendingPurchase = nullptr;
  _purchaseInProgress = nullptr;
}

// Opens the confirmation for an open purchase. The daily limit is appended only when it is above
// 0, with count first: 2 bought of 5 gives 2/5. The three callbacks share ownership of the record
// and so keep it alive as long as the dialog holds them.
void BaseShopScrollViewElement::ConfirmPurchase(const std::shared_ptr<ShopPendingPurchase>& purchase,
                                                std::int32_t count, std::int32_t limit) {
  if (!purchase || purchase->settled || !purchase->object) return;
  std::string body = ScriptLocalization::Get("Script/Dialog_ConfirmPurchase_Body");
  Replace(body, "{NAME}", purchase->object->Name());
  if (limit > 0) body += TextFormat::Format(k_dailyLimitSuffix, {count, limit});
  PopupManager::Show(ModalDialogDefinition::Presets::PurchaseConfirmation(
                         ScriptLocalization::Get("Script/Dialog_ConfirmPurchase_Header"), std::move(body),
                         purchase->currency, purchase->cost, true, purchase->object, true,
                         [purchase] { CompletePurchase(purchase); }, [purchase] { CancelPurchase(*purchase); },
                         // Short of gems on confirming (the dialog tells the player): the purchase ends.
                         [purchase] { CancelPurchase(*purchase); }),
                     PopupAdditionMode::STACK);
}

void BaseShopScrollViewElement::CancelPurchase(ShopPendingPurchase& purchase) { Settle(purchase); }

// Checks the wallet again, counts a gem purchase of a restricted category, then runs the step.
// Each route ends in Settle, either here or in the count's answer.
void BaseShopScrollViewElement::CompletePurchase(const std::shared_ptr<ShopPendingPurchase>& purchase) {
  // One confirmation buys once: a second answer finds the purchase settled.
  if (!purchase || purchase->settled) return;
  const CurrencyID currency = purchase->currency;
  // Captures by reference because it is called only within this function, while execute below
  // takes a copy since the count's answer may call it after the function has returned.
  const auto sendFail = [&purchase] {
    QVAnalyticsHelper::SendStoreFunnelEvent(purchase->storeType, "fail",
                                            AnalyticsView(AnalyticsItems::Of(purchase->object.get())), -1,
                                            CurrentStoreFunnelScreen(), {}, purchase->spendLocation);
  };
  const auto execute = [purchase] {
    // The step settles the element's own mark where it can; the purchase is over either way.
    purchase->settled = true;
    // Settled is already true here, so an answer that comes in while the step runs cannot buy a
    // second time.
    if (purchase->execute) purchase->execute();
    Settle(*purchase);
  };
  // Without a currency there is nothing to charge, so neither the wallet nor the limit is
  // consulted.
  if (currency == kNoCurrency) {
    execute();
    return;
  }
  // The wallet may have changed while the confirmation was open.
  if (!Currencies::CanAfford(currency, purchase->cost)) {
    if (currency == CurrencyID::Premium) {
      Currencies::ShowNotEnoughPremiumCurrency(false);
      sendFail();
    }
    Settle(*purchase);
    return;
  }
  const ShopElementServices& services = Services();
  const std::optional<std::string> category =
      services.restrictedCategory && purchase->object ? services.restrictedCategory(*purchase->object) : std::nullopt;
  IPurchaseLimitService* limits = services.purchaseLimits ? services.purchaseLimits() : nullptr;
  // Only gem purchases count towards the daily limit; others go straight to the step.
  if (!category || !limits || currency != CurrencyID::Premium) {
    execute();
    return;
  }
  if (limits->IsBusy()) {
    Settle(*purchase);
    return;
  }
  // Counted before the charge; the count's answer completes the purchase, whatever became of the
  // element. Until it comes the purchase stays open (a second confirmation finds it waiting).
  const std::string key = *category;
  // Set before the request, so a second confirmation during the wait stops at the first check and
  // the count is raised once. For the same reason the callback does not test settled; the element
  // stays busy until Settle runs.
  purchase->settled = true;
  limits->IncPurchaseCount(services.playerId ? services.playerId() : std::string(), key,
                           [purchase, key, execute](int count, int limit, const std::string& status) {
                             // Sent for refused counts too, with the difference of the two
                             // figures: limit 5 and count 2 give 3.
                             QVAnalyticsHelper::SendPurchaseLimitEvent(key, limit - count, status);
                             if (status != IPurchaseLimitService::k_statusOk) {
                               // Refused or unanswered: nothing is bought, and the player is told.
                               Settle(*purchase);
                               if (const auto& show = Services().showPurchaseLimitRefusal) show(status);
                               return;
                             }
                             // The wallet changed while the count was on its way.
                             if (!Currencies::CanAfford(purchase->currency, purchase->cost)) {
                               Settle(*purchase);
                               return;
                             }
                             execute();
                           });
}

}  // namespace ashvale
