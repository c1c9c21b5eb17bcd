/*
 * Runs the tabbed shop dialog from opening to closing. Opening matches each tab laid out in the
 * dialog with the manager's tab data by id, shows those that fit the context, picks one and draws
 * the basket. Tab changes go through SelectTab, which reports the tab being left before it records
 * the new one. Purchases come back as events on the manager's bus, which the dialog listens to
 * between Subscribe and Unsubscribe; they start an icon flight or a celebration. Close hides the
 * dialog first, then reports, flushes the basket for the current level and calls the opener back.
 */
#include "game/shop/Component_UGUI_ModalShopV2.h"

#include <algorithm>
#include <utility>

#include "assets/audio/AudioManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/shop/Billing.h"
#include "game/shop/Component_NGUI_TimedShopMenu.h"
#include "game/shop/ModalShopV2Calls.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopV2Manager.h"
#include "net/Logger.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/Graphic.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using Events = SystemEventManager<SystemEventType>;
using Listener = Events::SystemEventListener;

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.Component_UGUI_ModalShopV2");
  return logger;
}

// An unset hook counts as false. Calling an empty std::function would throw, so yes-or-no hooks
// are asked through here.
bool Holds(const std::function<bool()>& test) { return test && test(); }

// A non-empty level id means the player is in a level; an unset hook or an empty id both report
// the map.
std::string StoreFunnelScreen() {
  const auto& level = Component_UGUI_ModalShopV2::GetHooks().currentLevelId;
  return level && !level().empty() ? "in_game" : "map";
}

}  // namespace

// Replaces the whole set at once: a hook left unset in the new set is unset afterwards, even if
// the old set had it.
void Component_UGUI_ModalShopV2::InstallHooks(Hooks hooks) { InUse().hooks = std::move(hooks); }
const Component_UGUI_ModalShopV2::Hooks& Component_UGUI_ModalShopV2::GetHooks() { return InUse().hooks; }

// Null until a manager hook is installed, and whenever that hook returns null, so callers test the
// result.
ShopV2Manager* Component_UGUI_ModalShopV2::Manager() const {
  const auto& manager = GetHooks().manager;
  return manager ? manager() : nullptr;
}

// The result can be null even for a tab in ShopTabs, since the layout and the tab data are kept
// apart. Test it before reading.
const ShopV2TabData* Component_UGUI_ModalShopV2::TabDataOf(const std::string& tabId) const {
  const ShopV2Manager* manager = Manager();
  return manager && !tabId.empty() ? manager->TabConfigs().Find(tabId) : nullptr;
}

// --- Opening

void Component_UGUI_ModalShopV2::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // The cast yields null for a definition of another kind, which the test below turns into an
  // immediate hide.
  m_definition = std::dynamic_pointer_cast<ModalDefinition>(definition);
  m_closing = false;
  if (!m_definition) {
    Log().Error("The tabbed shop was shown with another kind of definition");
    // Calls the base Hide and not this class's own: at this point nothing is subscribed and IsOpen
    // has not been set by this opening.
    UGUI_ModalDialog::Hide();
    return;
  }
  IsOpen() = true;
  Subscribe();
  // Must run before the selection. It switches on the content of every tab it shows, and the
  // selection then switches off all but the chosen one.
  InitTabs();
  SelectInitialTab();
  // The count is passed by value, so RenderBasket can zero the stored one at its start and still
  // get the old number as its limit.
  RenderBasket(_lastBasketCount());
  UIUtils::SafeSetText(BasketTooltipText.Get(), ScriptLocalization::Get("Dialogs/ShopV2_BasketDescription"));
  UIUtils::SafeSetActive(BasketTooltipContainer, false);
  UIUtils::SafeSetActive(PurchaseCelebrationContainer, false);
  if (ShopV2_ItemInfoPopup* info = ItemInfoPopUp.Get()) info->ToggleContainer(false);
  if (auto* back = gameObject().GetComponent<CloseWithBackButton>()) {
    // The callback holds a handle and not the raw pointer, because it may be called when the
    // dialog no longer exists; Get is then tested before use.
    const platform::Handle<Component_UGUI_ModalShopV2> self(this);
    back->HideCallback = [self] {
      if (Component_UGUI_ModalShopV2* shop = self.Get()) shop->Close();
    };
  }
}

// Decides which tabs are on show, once per opening. A tab needs data, the opener's context among
// its contexts, visible items and a view that agrees to be shown; failing one of these hides its
// button and its content.
void Component_UGUI_ModalShopV2::InitTabs() {
  ShopV2Manager* manager = Manager();
  int shown = 0;
  for (const ShopV2Tab& tab : ShopTabs) {
    const ShopV2TabData* data = TabDataOf(tab.TabId);
    if (!data) {
      ToggleTabVisibility(tab, false);
      Log().Error("shop tab in prefab but not in data: " + tab.TabId);
      continue;
    }
    const bool inContext = std::find(data->Contexts.begin(), data->Contexts.end(), m_definition->Context) != data->Contexts.end();
    ShopV2TabView* view = tab.TabView.Get();
    if (inContext && manager && manager->HasVisibleItems(data->Behavior) && view && view->CanBeVisible()) {
      const platform::Handle<Component_UGUI_ModalShopV2> self(this);
      view->Init(*data, [self](const ShopV2TabData& tapped) {
        if (Component_UGUI_ModalShopV2* shop = self.Get()) shop->OnTabTapped(tapped);
      });
      ToggleTabVisibility(tab, true);
      ++shown;
    } else {
      ToggleTabVisibility(tab, false);
    }
  }
  // The switch has two layouts: three shown tabs or fewer, zero included, give "3-", and four or
  // more give "4+".
  UIUtils::SafeSetState(TabCloudSwitch, shown < 4 ? "3-" : "4+");
}

// Stricter than the test in InitTabs: the gem tab also needs purchases allowed and billing ready.
// So the gem tab can be on show and still be passed over when a tab is picked automatically; a tap
// on it goes to SelectTab directly.
bool Component_UGUI_ModalShopV2::IsValidTab(const std::string& tabId) const {
  const ShopV2TabData* data = TabDataOf(tabId);
  ShopV2Manager* manager = Manager();
  if (!data || !manager || !m_definition) return false;
  if (std::find(data->Contexts.begin(), data->Contexts.end(), m_definition->Context) == data->Contexts.end()) return false;
  if (!manager->HasVisibleItems(data->Behavior)) return false;
  if (data->Behavior == ShopV2_Tab_Behavior::Gems && (!Currencies::Services().CanMakePurchase() || !Billing::Ready()))
    return false;
  const ShopV2Tab* tab = GetTabById(tabId);
  return tab && tab->TabView.Get() && tab->TabView.Get()->CanBeVisible();
}

// The pointer leads into ShopTabs, so it must not be kept across a change of that vector. An empty
// id matches nothing, even a tab whose own id is empty.
const Component_UGUI_ModalShopV2::ShopV2Tab* Component_UGUI_ModalShopV2::GetTabById(const std::string& tabId) const {
  if (tabId.empty()) return nullptr;
  for (const ShopV2Tab& tab : ShopTabs)
    if (tab.TabId == tabId) return &tab;
  return nullptr;
}

// The first tab in ShopTabs order wins when several share a behavior. No match gives an empty
// string, which callers test before selecting.
std::string Component_UGUI_ModalShopV2::GetTabForBehavior(ShopV2_Tab_Behavior behavior) const {
  for (const ShopV2Tab& tab : ShopTabs)
    if (const ShopV2TabData* data = TabDataOf(tab.TabId); data && data->Behavior == behavior) return tab.TabId;
  return {};
}

// A ladder of choices: the first step that selects a tab returns, and a step whose tab does not
// qualify falls through to the next.
void Component_UGUI_ModalShopV2::SelectInitialTab() {
  ShopV2Manager* manager = Manager();
  const bool timedSoldOut = Holds(GetHooks().timedShopSoldOut);
  // 1. The tab the opener asked for; the gem tab is not remembered.
  if (m_definition->OverrideTab != ShopV2_Tab_Behavior::NUM_BEHAVIORS) {
    const std::string id = GetTabForBehavior(m_definition->OverrideTab);
    if (!id.empty() && IsValidTab(id)) {
      if (m_definition->OverrideTab != ShopV2_Tab_Behavior::Gems) _lastSelectedTabId() = id;
      SelectTab(id, false, nullptr);
      return;
    }
  }
  // 2. The tab of the last visit, unless it is a sold-out timed shop.
  if (!_lastSelectedTabId().empty() && IsValidTab(_lastSelectedTabId()) && GetTabById(_lastSelectedTabId())) {
    // Not null here: IsValidTab has just found data for the same id.
    const ShopV2TabData* data = TabDataOf(_lastSelectedTabId());
    if (!(data->Behavior == ShopV2_Tab_Behavior::Vavu && timedSoldOut)) {
      // Returning to the remembered tab is the one case in which an item to scroll to is handed
      // over: the premium item the manager recorded as purchased.
      SelectTab(_lastSelectedTabId(), false, manager ? manager->GetPurchasedPremiumItem() : nullptr);
      return;
    }
  }
  // 3. The camp with timed-shop stock.
  if (Holds(GetHooks().inCamp) && manager && manager->HasVisibleItems(ShopV2_Tab_Behavior::Vavu) && !timedSoldOut) {
    const std::string id = GetTabForBehavior(ShopV2_Tab_Behavior::Vavu);
    if (!id.empty()) {
      SelectTab(id, false, nullptr);
      return;
    }
  }
  // 4. Event and challenge levels open on the treasure.
  if (Holds(GetHooks().inEventOrChallengeLevel)) {
    const std::string id = GetTabForBehavior(ShopV2_Tab_Behavior::Treasure);
    if (!id.empty() && IsValidTab(id)) {
      SelectTab(id, false, nullptr);
      return;
    }
  }
  // 5. The gems; 6. the first valid tab.
  if (const std::string id = GetTabForBehavior(ShopV2_Tab_Behavior::Gems); !id.empty() && IsValidTab(id)) {
    SelectTab(id, false, nullptr);
    return;
  }
  SelectFirstVisibleTab();
}

// Goes by ShopTabs order. If no tab is valid, nothing is selected and the dialog stays open
// without a chosen tab.
void Component_UGUI_ModalShopV2::SelectFirstVisibleTab() {
  for (const ShopV2Tab& tab : ShopTabs)
    if (IsValidTab(tab.TabId)) {
      SelectTab(tab.TabId, false, nullptr);
      return;
    }
}

// Switches the content, the tab buttons, the sounds and the analytics over to one tab. An unknown
// id changes nothing. The tapped flag affects only the source given in the boutique event.
void Component_UGUI_ModalShopV2::SelectTab(const std::string& tabId, bool tapped,
                                          std::shared_ptr<const MatchObjectDefinition> scrollToItem) {
  const ShopV2Tab* selected = GetTabById(tabId);
  if (!selected) return;
  const ShopV2TabData* data = TabDataOf(tabId);
  // Refused before anything is touched, so the tab open until now stays open behind the billing
  // message.
  if (data && data->Behavior == ShopV2_Tab_Behavior::Gems && !Billing::Ready()) {
    Billing::HandleFailBillingNotReady(PopupAdditionMode::ENQUEUE, "shop");
    return;
  }
  // Must come before the loop: it reads the open tab, which the loop overwrites with the new one.
  SendTabLeftAnalytics(data);
  for (const ShopV2Tab& tab : ShopTabs) {
    const bool active = tab.TabId == tabId;
    if (!active) {
      ToggleTabActive(tab, false, scrollToItem);
      continue;
    }
    ToggleTabActive(tab, true, scrollToItem);
    // Stored in the shared set and not in the dialog; the next tab change and Close read it to
    // know which tab is being left.
    InUse().openTab = tab.TabView;
    AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
    if (data) UiAnalytics::SendUIEvent("ShopV2", data->StatsName);
    if (const BaseShopV2TabContentView* content = tab.TabContentView.Get())
      QVAnalyticsHelper::SendStoreFunnelIAPEvent(content->GetStoreType(), "storeOpen", StoreFunnelScreen());
    if (!data) continue;
    switch (data->Behavior) {
      case ShopV2_Tab_Behavior::Gems:
        AudioManager::Play(SoundClipId::SFX_OpenSpecialMenu);
        break;
      case ShopV2_Tab_Behavior::Boutique:
        // A tap reports "shop_tab" as the source; a selection by code reports the opener's
        // breadcrumb, or an empty string if it gave none.
        if (const auto& send = GetHooks().sendBoutiqueEvent)
          send(tapped ? std::string("shop_tab") : m_definition->AnalyticsBreadcrumb.value_or(std::string()));
        if (const auto& opened = GetHooks().boutiqueTabOpened) opened();
        break;
      case ShopV2_Tab_Behavior::Vavu:
        if (const auto& send = Component_NGUI_TimedShopMenu::Services().sendVavuShopEvent)
          send(VavuShopEventType::Visible, Component_NGUI_TimedShopMenu::BuildShopEntriesForAnalytics(), std::nullopt);
        break;
      default:
        break;
    }
  }
}

// Takes null when the shop is closing. Going from gems to gems sends nothing, while going from
// gems to another tab, or to none, sends the store close.
void Component_UGUI_ModalShopV2::SendTabLeftAnalytics(const ShopV2TabData* entering) {
  const ShopV2TabView* leaving = OpenTab();
  // With no open tab, or a view without data, this is empty. An empty optional equals no behavior,
  // so both tests below fail and nothing is sent.
  const auto leavingBehavior = leaving && leaving->TabData ? std::optional(leaving->TabData->Behavior) : std::nullopt;
  if (leavingBehavior == ShopV2_Tab_Behavior::Gems) {
    // Closing uses this too (no tab entered): the gem tab's store closes with the shop.
    if (!entering || entering->Behavior != ShopV2_Tab_Behavior::Gems)
      QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", "storeClose", StoreFunnelScreen());
    return;
  }
  if (leavingBehavior == ShopV2_Tab_Behavior::Treasure && Holds(GetHooks().inRealmLevel))
    QVAnalyticsHelper::SendStoreFunnelIAPEvent("arcadia", "storeClose", StoreFunnelScreen());
}

void Component_UGUI_ModalShopV2::ToggleTabActive(const ShopV2Tab& tab, bool active,
                                                const std::shared_ptr<const MatchObjectDefinition>& scrollToItem) {
  BaseShopV2TabContentView* content = tab.TabContentView.Get();
  if (content) {
    // On activation the content object is switched on before Init and Refresh run. A tab without
    // data still has its object switched but is not initialised.
    content->gameObject().SetActive(active);
    if (active)
      if (const ShopV2TabData* data = TabDataOf(tab.TabId)) {
        content->Init(*this, *data, scrollToItem);
        content->Refresh();
      }
  }
  // A view without TabData is not told of the change.
  if (ShopV2TabView* view = tab.TabView.Get(); view && view->TabData) view->OnTabChanged(active);
}

void Component_UGUI_ModalShopV2::ToggleTabVisibility(const ShopV2Tab& tab, bool on) {
  if (ShopV2TabView* view = tab.TabView.Get()) view->gameObject().SetActive(on);
  if (BaseShopV2TabContentView* content = tab.TabContentView.Get()) content->gameObject().SetActive(on);
}

// The id is stored before SelectTab can refuse, so the tapped tab is remembered even if billing is
// not ready. Clearing the override makes a second opening with the same definition come back to
// the tapped tab and not to the one the opener asked for.
void Component_UGUI_ModalShopV2::OnTabTapped(const ShopV2TabData& tab) {
  _lastSelectedTabId() = tab.Id;
  if (m_definition) m_definition->OverrideTab = ShopV2_Tab_Behavior::NUM_BEHAVIORS;
  SelectTab(tab.Id, true, nullptr);
}

// --- The basket

void Component_UGUI_ModalShopV2::RenderBasket(std::int32_t maxBasketItems) {
  // Zeroed first so that leaving early, with no level or no save data, also leaves a count of
  // zero.
  _lastBasketCount() = 0;
  const auto& levelHook = GetHooks().currentLevelId;
  const std::string levelId = levelHook ? levelHook() : std::string();
  ShopV2Manager* manager = Manager();
  if (levelId.empty() || !manager || !manager->SaveData()) {
    for (const ShopV2Basket& basket : Baskets) UIUtils::SafeSetActive(basket.Container, false);
    return;
  }
  std::vector<std::string> ids;
  if (const auto basket = manager->SaveData()->GetBasketForLevel(levelId, false)) {
    std::int32_t n = static_cast<std::int32_t>(basket->Items->size());
    // A limit of -1 means all. For example, with five items in the basket and a limit of 3, the
    // first three are drawn and 3 is stored; the other two appear when a landing icon draws with
    // -1.
    if (maxBasketItems != -1 && maxBasketItems < n) n = maxBasketItems;
    _lastBasketCount() = n;
    // An item without an id still takes its place as an empty string, so the number of entries
    // matches the count stored above.
    for (std::int32_t i = 0; i < n; ++i) ids.push_back((*basket->Items)[static_cast<std::size_t>(i)]->ItemId.value_or(std::string()));
  }
  const std::int32_t n = static_cast<std::int32_t>(ids.size());
  bool used = false;
  for (std::size_t w = 0; w < Baskets.size(); ++w) {
    const ShopV2Basket& basket = Baskets[w];
    const std::int32_t slots = static_cast<std::int32_t>(basket.ItemIcons.size());
    // Exactly one container is shown for a non-empty basket: the first with as many slots as
    // items, else the last, so the order of Baskets matters. With containers of 1, 2 and 3 slots,
    // two items use the second and five use the third. An empty basket hides them all.
    if (used || ids.empty() || (slots != n && w + 1 != Baskets.size())) {
      UIUtils::SafeSetActive(basket.Container, false);
      continue;
    }
    used = true;
    UIUtils::SafeSetActive(basket.Container, true);
    // Also guards the remainder below against division by zero.
    if (slots == 0) continue;
    // When there are more items than slots, the newest ones are drawn and wrap round. Five items
    // in three slots start at j = 2, so items 2, 3 and 4 go to slots 2, 0 and 1.
    for (std::int32_t j = std::max(0, n - slots); j < n; ++j) {
      platform::Image* slot = basket.ItemIcons[static_cast<std::size_t>(j % slots)].Get();
      // The slot shows the item's template by name; the sprite resolves it when drawn.
      if (slot) slot->SetSprite(ids[static_cast<std::size_t>(j)]);
    }
  }
}

// Draws without a limit, so the stored count catches up with the basket, then punches it. The
// redraw happens even when the layout has no object to punch.
void Component_UGUI_ModalShopV2::DooberToBasket() {
  RenderBasket(-1);
  platform::GameObject* root = BasketTweenRoot.Get();
  if (!root) return;
  if (_basketTween) platform::Tweening::Cancel(*_basketTween);
  // A punch cut short would leave the basket at its scale then; every punch starts from rest.
  root->transform().SetLocalScale(platform::Vector3::One());
  _basketTween = platform::Tweening::Scale(*root, platform::Vector3::One() * 1.2f, 0.5f, platform::Ease::Punch);
}

void Component_UGUI_ModalShopV2::OnBasketUpdated(Events::SystemEvent event) {
  const auto* info = event.Data.As<BasketUpdateInfo>();
  // An event without the expected payload, or without an object definition, is ignored: the flight
  // needs its prefab name.
  if (!info || !info->MatchObjectDefinition) return;
  StartPurchaseDoober(*info);
}

// Flies a copy of the icon template to the basket. The basket is redrawn only on landing, so the
// new item does not show in it before its icon arrives.
void Component_UGUI_ModalShopV2::StartPurchaseDoober(const BasketUpdateInfo& info) {
  // A layout without a flying icon draws the new item at once.
  if (PurchaseDooberTemplate.empty()) {
    DooberToBasket();
    return;
  }
  platform::GameObject* anchor = PurchaseDooberAnchor.Get();
  // Without an anchor the copy hangs under the dialog itself.
  platform::GameObject* copy = engine().InstantiateTemplate(PurchaseDooberTemplate, anchor ? &anchor->transform() : &transform());
  if (!copy) return;
  ShopV2FlyingIcon* doober = copy->GetComponent<ShopV2FlyingIcon>();
  if (!doober) {
    Log().Error("The flying icon template " + PurchaseDooberTemplate + " has no flying icon");
    // The copy is already in the scene, so it has to be removed before giving up.
    engine().Destroy(copy);
    return;
  }
  // The flight starts where the purchase was made if the event says where, else where the copy was
  // created.
  if (info.Origin) copy->transform().SetPosition(*info.Origin);
  copy->SetActive(true);
  doober->ResetFlight();
  doober->RenderObject(info.MatchObjectDefinition->PrefabName);
  doober->SetFlightTarget(BasketTweenRoot.Get());
  const platform::Handle<Component_UGUI_ModalShopV2> self(this);
  const platform::Handle<platform::GameObject> flying(copy);
  // The dialog and the icon are tested separately because either may be gone by the time of
  // landing. The icon is destroyed through its own engine, so this works without the dialog.
  doober->FlyFor(PurchaseCelebrationFlySeconds, [self, flying] {
    if (Component_UGUI_ModalShopV2* shop = self.Get()) shop->DooberToBasket();
    if (platform::GameObject* object = flying.Get()) object->engine().Destroy(object);
  });
}

void Component_UGUI_ModalShopV2::BT_BasketTap() { UIUtils::SafeSetActive(BasketTooltipContainer, true); }
void Component_UGUI_ModalShopV2::BT_BasketTooltipDismiss() { UIUtils::SafeSetActive(BasketTooltipContainer, false); }

// --- The gem celebration and the item information

void Component_UGUI_ModalShopV2::OnGemsPurchased(Events::SystemEvent event) {
  // The pack may arrive as a pointer to const or to non-const. These are two different types to
  // the payload, so both are tried.
  const PremiumCurrencyPackDefinition* pack = nullptr;
  if (const auto* held = event.Data.As<std::shared_ptr<const PremiumCurrencyPackDefinition>>()) pack = held->get();
  else if (const auto* mutableHeld = event.Data.As<std::shared_ptr<PremiumCurrencyPackDefinition>>()) pack = mutableHeld->get();
  if (!pack) return;
  // Only copies of the icon name and the gem count go into the routine; the raw pack pointer is
  // not used after this call.
  StartRoutine(StartPurchaseCelebration(pack->IconPrefab().value_or(std::string()), pack->NumberOfGems));
}

// The arguments are taken by value because the routine suspends: references could outlive the
// caller's strings.
platform::Routine Component_UGUI_ModalShopV2::StartPurchaseCelebration(std::string iconTemplate, std::int32_t gems) {
  SetupPurchaseCelebration(iconTemplate, TextFormat::Format(ScriptLocalization::Get("Script/Dialog_BoughtGems_Body"), {gems}));
  // Cut to whole milliseconds: 1.5 seconds become 1500 and are waited as 1.5. The wait runs on
  // real time.
  const int milliseconds = static_cast<int>(PurchaseCelebrationWaitSeconds * 1000.0f);
  co_await platform::WaitForSecondsRealtime{milliseconds / 1000.0};
  // The gems reach the wallet through the store, not through the basket: no flight.
  _timeToFinishPurchaseCelebration = -1.0;
  UIUtils::SafeSetActive(PurchaseCelebrationContainer, false);
}

void Component_UGUI_ModalShopV2::SetupPurchaseCelebration(const std::string& iconTemplate, const std::string& text) {
  // Without a container there is nowhere to show the celebration, so neither the icon nor the text
  // is touched.
  if (!PurchaseCelebrationContainer.Get()) return;
  ShopV2FlyingIcon* doober = PurchaseCelebrationDoober.Get();
  if (doober) doober->ResetFlight();
  UIUtils::SafeSetActive(PurchaseCelebrationVfx, true);
  UIUtils::SafeSetActive(PurchaseCelebrationContainer, true);
  if (doober) doober->RenderObject(iconTemplate);
  UIUtils::SafeSetText(PurchaseCelebrationText.Get(), text);
}

void Component_UGUI_ModalShopV2::FinishPurchaseCelebrationWithFlight() {
  _timeToFinishPurchaseCelebration = -1.0;
  UIUtils::SafeSetActive(PurchaseCelebrationVfx, false);
  const platform::Handle<Component_UGUI_ModalShopV2> self(this);
  const auto landed = [self] {
    Component_UGUI_ModalShopV2* shop = self.Get();
    if (!shop) return;
    UIUtils::SafeSetActive(shop->PurchaseCelebrationContainer, false);
    shop->DooberToBasket();
  };
  if (ShopV2FlyingIcon* doober = PurchaseCelebrationDoober.Get()) {
    doober->SetFlightTarget(BasketTweenRoot.Get());
    doober->FlyFor(PurchaseCelebrationFlySeconds, landed);
  } else {
    landed();
  }
}

void Component_UGUI_ModalShopV2::BT_PurchaseCelebrationTap() {
  if (_timeToFinishPurchaseCelebration > 0.0) _timeToFinishPurchaseCelebration = engine().clock().realtimeSinceStartup();
}

void Component_UGUI_ModalShopV2::OnItemInfoPressed(Events::SystemEvent event) {
  const auto* params = event.Data.As<ShopV2_ItemInfoParams>();
  ShopV2_ItemInfoPopup* popup = ItemInfoPopUp.Get();
  // All three are needed: the parameters, an object definition in them, and a popup in the layout.
  // Otherwise the press does nothing.
  if (!params || !params->MatchObjectDefinition || !popup) return;
  popup->ToggleContainer(true);
  popup->Setup(*params, std::nullopt);
}

void Component_UGUI_ModalShopV2::BT_ItemInfoClose() {
  if (ShopV2_ItemInfoPopup* popup = ItemInfoPopUp.Get()) popup->ToggleContainer(false);
}

void Component_UGUI_ModalShopV2::BT_GemHudTap() {
  // IsValidTab would reject the gem tab for these same two reasons without a word, so they are
  // checked first and each gets its own message.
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
  if (const std::string id = GetTabForBehavior(ShopV2_Tab_Behavior::Gems); !id.empty() && IsValidTab(id))
    SelectTab(id, false, nullptr);
}

// --- Events

void Component_UGUI_ModalShopV2::Subscribe() {
  // Drops earlier listeners first, so opening the same dialog object twice does not register them
  // twice.
  Unsubscribe();
  const ShopV2Manager* manager = Manager();
  // With a manager this copies its hook into a temporary, and without one it makes an empty one;
  // the const reference keeps that temporary alive to the end of the method.
  const auto& bus = manager ? manager->Services().eventBus : nullptr;
  if (Events* events = bus ? bus() : nullptr) {
    events->Subscribe(SystemEventType::ShopV2BasketUpdated, Listener::Bind<&Component_UGUI_ModalShopV2::OnBasketUpdated>(this));
    events->Subscribe(SystemEventType::ShopV2ItemCannotAfford, Listener::Bind<&Component_UGUI_ModalShopV2::OnItemCannotAfford>(this));
    events->Subscribe(SystemEventType::GemsPurchased, Listener::Bind<&Component_UGUI_ModalShopV2::OnGemsPurchased>(this));
    events->Subscribe(SystemEventType::ShopV2ItemInfoPressed, Listener::Bind<&Component_UGUI_ModalShopV2::OnItemInfoPressed>(this));
    // Set only when a bus was found; without one, Unsubscribe has nothing to undo and returns at
    // once.
    m_subscribed = true;
  }
}

// Must name the same four events and handlers as Subscribe: a listener added there needs its
// counterpart here. Calling it again is harmless, since the flag is cleared even if the bus has
// gone.
void Component_UGUI_ModalShopV2::Unsubscribe() {
  if (!m_subscribed) return;
  const ShopV2Manager* manager = Manager();
  const auto& bus = manager ? manager->Services().eventBus : nullptr;
  if (Events* events = bus ? bus() : nullptr) {
    events->Unsubscribe(SystemEventType::ShopV2BasketUpdated, Listener::Bind<&Component_UGUI_ModalShopV2::OnBasketUpdated>(this));
    events->Unsubscribe(SystemEventType::ShopV2ItemCannotAfford, Listener::Bind<&Component_UGUI_ModalShopV2::OnItemCannotAfford>(this));
    events->Unsubscribe(SystemEventType::GemsPurchased, Listener::Bind<&Component_UGUI_ModalShopV2::OnGemsPurchased>(this));
    events->Unsubscribe(SystemEventType::ShopV2ItemInfoPressed, Listener::Bind<&Component_UGUI_ModalShopV2::OnItemInfoPressed>(this));
  }
  m_subscribed = false;
}

// --- Closing

void Component_UGUI_ModalShopV2::Hide() {
  // Hiding only takes the dialog off the screen and off the bus. Flushing the basket, the
  // store-close report and the opener's callback belong to Close.
  UGUI_ModalDialog::Hide();
  IsOpen() = false;
  Unsubscribe();
}

void Component_UGUI_ModalShopV2::Close() {
  // One back press or close tap closes once, however many closers see it.
  if (m_closing || !m_definition) return;
  m_closing = true;
  // Keeps the definition alive to the last line, whatever Hide or the code called below does to
  // the member.
  const std::shared_ptr<ModalDefinition> definition = m_definition;
  Hide();
  ShopV2Manager* manager = Manager();
  // While the timed shop is not sold out, or its hook is unset, the next opening starts with no
  // remembered tab and no purchased item. Once it is sold out, both are kept.
  if (!Holds(GetHooks().timedShopSoldOut)) {
    if (manager) manager->SetPurchasedPremiumItem(nullptr);
    _lastSelectedTabId().clear();
  }
  // Hide leaves the shared open tab in place, so the tab being left can still be read here.
  SendTabLeftAnalytics(nullptr);
  const auto& levelHook = GetHooks().currentLevelId;
  const std::string levelId = levelHook ? levelHook() : std::string();
  // Outside a level there is no basket to flush.
  if (manager && !levelId.empty()) manager->FlushPurchasedItemBasket(levelId);
  // Comes last, so the opener's code finds IsOpen false and the basket already flushed, and may
  // open another dialog.
  if (definition->CloseCallback) definition->CloseCallback();
}

void Component_UGUI_ModalShopV2::LateUpdate() {
  if (_timeToFinishPurchaseCelebration > 0.0 && engine().clock().realtimeSinceStartup() >= _timeToFinishPurchaseCelebration)
    FinishPurchaseCelebrationWithFlight();
  // The first pass does not look at the back button, so a release in the frame that brought up the
  // dialog does not close it.
  if (_justCreated) {
    _justCreated = false;
    return;
  }
  if (IsShowing() && GameHooks().BackButtonReleased()) Close();
}

// Covers a dialog destroyed without Hide: the listeners are bound to this object and must not
// outlast it. After a Hide it does nothing.
void Component_UGUI_ModalShopV2::OnDestroy() { Unsubscribe(); }

// ---------------------------------------------------------------------------------------------
// What the tabs below the dialog ask of it

namespace modal_shop_v2_calls {

platform::Handle<Component_UGUI_ModalShopV2> HandleTo(Component_UGUI_ModalShopV2& dialog) {
  return &dialog;
}

ShopV2Manager* Manager() {
  const auto& manager = Component_UGUI_ModalShopV2::GetHooks().manager;
  return manager ? manager() : nullptr;
}

// Zero when the hook is unset, which a caller cannot tell from a boutique with no time left.
std::int64_t BoutiqueSecondsUntilExpires() {
  const auto& left = Component_UGUI_ModalShopV2::GetHooks().boutiqueSecondsUntilExpires;
  return left ? left() : 0;
}

// Unlike the boutique's time, an unset hook here gives no value, which differs from zero seconds
// left.
std::optional<std::int64_t> TimedShopSecondsUntilRefresh() {
  const auto& left = Component_UGUI_ModalShopV2::GetHooks().timedShopSecondsUntilRefresh;
  return left ? left() : std::nullopt;
}

Component_UGUI_CanvasSafeArea* SafeArea(const Component_UGUI_ModalShopV2& dialog) {
  return dialog.SafeArea.Get();
}

bool ShowsCannotAffordRedirect(const Component_UGUI_ModalShopV2& dialog) {
  const auto* definition = dialog._modalDefinition();
  return definition && definition->ShowCannotAffordRedirect;
}

// Changes the definition itself, so the redirect stays off if the dialog is set up again from the
// same one.
void ClearCannotAffordRedirect(Component_UGUI_ModalShopV2& dialog) {
  if (auto* definition = dialog._modalDefinition()) definition->ShowCannotAffordRedirect = false;
}

}  // namespace modal_shop_v2_calls
}  // namespace ashvale
