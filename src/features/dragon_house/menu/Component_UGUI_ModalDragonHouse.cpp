/*
 * Runs the dragon house menu dialog: opening it picks a tab, taps switch tabs, and bus events for
 * basket, gem and gacha purchases drive its celebrations and analytics. InitFromDefinition has to
 * come first, since it stores the definition, clears the closing flag and subscribes to the bus.
 * Basket celebrations end at a deadline that LateUpdate checks, gem celebrations after a wait in a
 * routine, and both finish through FinishPurchaseCelebration. The open tab and the last selected
 * tab live in Memory(), which Hide leaves in place apart from its isOpen flag. Close hides the
 * dialog before it places the basket.
 */
#include "features/dragon_house/menu/Component_UGUI_ModalDragonHouse.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <utility>

#include "assets/audio/AudioManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "features/dragon_house/DragonHouseDailyDeals.h"
#include "features/dragon_house/DragonHouse_Component_Basket.h"
#include "features/dragon_house/menu/DragonHouseMenu_ItemViews.h"
#include "features/dragon_house/menu/DragonHouseMenu_TabViews.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopV2Manager.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/QVDoober.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/RectTransform.h"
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
using TabType = DragonHouseMenu_Manager::TabType;

void StoreFunnel(TabType tab, const std::string& type, const std::string& details = {}) {
  QVAnalyticsHelper::SendStoreFunnelDragonHouseEvent(static_cast<std::int32_t>(tab), type, details);
}

// Used for the tab names sent to analytics. The lambda takes unsigned char because std::tolower is
// undefined for negative char values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The bought object of a basket event: its definition, or its template name.
std::shared_ptr<const MatchObjectDefinition> DefinitionOf(const BoxedValue& data) {
  // A shared_ptr to const and one to non-const are different types, so a boxed value is tried as
  // each. An event that holds a null pointer gives null here, without a lookup by name.
  if (const auto* held = data.As<std::shared_ptr<const MatchObjectDefinition>>()) return *held;
  if (const auto* held = data.As<std::shared_ptr<MatchObjectDefinition>>()) return *held;
  const std::string* name = data.As<std::string>();
  std::shared_ptr<MatchObjectDefinition> found;
  // A name that is not among the definitions falls through to null, which the callers treat as an
  // event to ignore.
  if (name && MatchObjectDefinition::Definitions.TryGetValue(*name, found)) return found;
  return nullptr;
}

}  // namespace

Logger& Component_UGUI_ModalDragonHouse::Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.Component_UGUI_ModalDragonHouse");
  return logger;
}

// Null until SelectTab has opened a tab in this showing, so callers test it before use.
DragonHouseMenu_TabView* Component_UGUI_ModalDragonHouse::OpenTab() {
  return Memory().openTab.Get();
}

// --- Opening

void Component_UGUI_ModalDragonHouse::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  _modalDefinition = std::dynamic_pointer_cast<ModalDefinition>(definition);
  m_closing = false;
  if (!_modalDefinition) {
    Log().Error("The dragon house menu was shown with another kind of definition");
    // The base Hide is called by name to skip this class's own: nothing has been subscribed or
    // marked open yet, so there is nothing of that to undo.
    UGUI_ModalDialog::Hide();
    return;
  }
  Memory().isOpen = true;
  // The tab of an earlier opening is not open in this one.
  Memory().openTab.Reset();
  Subscribe();

  // The callbacks below are stored in other objects and may run after the dialog is gone, so they
  // hold a handle and look the dialog up on each call instead of capturing this.
  const platform::Handle<Component_UGUI_ModalDragonHouse> self(this);
  for (const TabViewRef& tab : ShopTabs) {
    if (DragonHouseMenu_TabView* view = tab.TabView.Get()) {
      view->Init(tab.TabId, [self](TabType tapped) {
        if (Component_UGUI_ModalDragonHouse* dialog = self.Get()) dialog->OnTabTapped(tapped);
      });
      view->gameObject().SetActive(true);
    }
    // Each content starts hidden; SelectInitialTab below then shows the one it picks. Doing this
    // after the selection would hide the chosen tab again.
    if (DragonHouseMenu_BaseTabContentView* content = tab.TabContentView.Get()) content->gameObject().SetActive(false);
  }
  // Picks the layout by tab count: three tabs give "3-", four give "4+".
  UIUtils::SafeSetState(TabCloudSwitch, ShopTabs.size() <= 3 ? "3-" : "4+");

  SelectInitialTab();

  RenderBasket();
  UIUtils::SafeSetText(BasketTooltipText.Get(), ScriptLocalization::Get("Dialogs/ShopV2_BasketDescription"));
  UIUtils::SafeSetActive(BasketTooltipContainer, false);
  UIUtils::SafeSetActive(PurchaseCelebrationContainer, false);
  if (DragonHouseMenu_ItemInfoView* info = ItemInfoPopUp.Get()) info->ToggleContainer(false);
  if (auto* back = gameObject().GetComponent<CloseWithBackButton>())
    back->HideCallback = [self] {
      if (Component_UGUI_ModalDragonHouse* dialog = self.Get()) dialog->Close();
    };
  const TabViewRef* open = nullptr;
  for (const TabViewRef& tab : ShopTabs)
    if (tab.TabView.Get() && tab.TabView.Get() == OpenTab()) open = &tab;
  platform::EngineLog::Log(std::string("Dragon house: the menu opens on ") +
                           (open ? DragonHouseMenuTabName(open->TabId) : "no tab"));
}

// Picks the first tab in three steps: an explicit request for the daily deals, then no request
// (NUM_BEHAVIORS), then a request for another tab. Only the last one overwrites the remembered
// tab, so being sent to the daily deals does not change where the next plain opening lands.
void Component_UGUI_ModalDragonHouse::SelectInitialTab() {
  const TabType requested = _modalDefinition->OverrideTab;
  if (requested == TabType::DailyDeals) {
    SelectTab(TabType::DailyDeals);
    return;
  }
  if (requested == TabType::NUM_BEHAVIORS) {
    const TabType remembered = Memory().lastSelectedTabId;
    // The remembered tab is used only if it is still valid and this dialog has a view entry for
    // it. Daily deals that are all bought are passed over too; the fallback below makes the same
    // test, so the menu then opens on the shop.
    if (IsValidTab(remembered) && GetTabById(remembered) &&
        !(remembered == TabType::DailyDeals && DragonHouseDailyDeals::HasPurchasedAll())) {
      SelectTab(remembered);
      return;
    }
    if (DragonHouseMenu_Manager::HasVisibleItems(TabType::DailyDeals) && !DragonHouseDailyDeals::HasPurchasedAll())
      SelectTab(TabType::DailyDeals);
    else
      SelectTab(TabType::Shop);
    return;
  }
  Memory().lastSelectedTabId = requested;
  SelectTab(requested);
}

// The pointer refers into ShopTabs, so it holds only while that list is unchanged.
const Component_UGUI_ModalDragonHouse::TabViewRef* Component_UGUI_ModalDragonHouse::GetTabById(TabType tabId) const {
  for (const TabViewRef& tab : ShopTabs)
    if (tab.TabId == tabId) return &tab;
  return nullptr;
}

// Visible here means accepted by IsValidTab, tried in the order of ShopTabs. If no tab passes, the
// current selection stays as it is.
void Component_UGUI_ModalDragonHouse::SelectFirstVisibleTab() {
  for (const TabViewRef& tab : ShopTabs)
    if (IsValidTab(tab.TabId)) {
      SelectTab(tab.TabId);
      return;
    }
}

void Component_UGUI_ModalDragonHouse::OnTabTapped(TabType tab) {
  Memory().lastSelectedTabId = tab;
  // A tap ends the request the menu was opened with. The definition is shared with the tab
  // contents through Refresh, so this has to be cleared before SelectTab passes it on.
  if (_modalDefinition) _modalDefinition->OverrideTab = TabType::NUM_BEHAVIORS;
  SelectTab(tab);
}

// Shows one tab and hides the others. A tab with no entry in ShopTabs, or the IAP tab while
// billing is not ready, returns before anything is toggled, so whatever was open stays open.
void Component_UGUI_ModalDragonHouse::SelectTab(TabType tabId) {
  if (!GetTabById(tabId)) return;
  if (tabId == TabType::IAP && !Billing::Ready()) {
    StoreFunnel(TabType::IAP, "fail", Billing::k_notReadyDetails);
    PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                           ScriptLocalization::Get("Script/Dialog_Purchase_Fail_Title"),
                           ScriptLocalization::Get("Script/Dialog_Purchase_Fail_Body")),
                       PopupAdditionMode::ENQUEUE);
    return;
  }
  // Has to run before the loop, which overwrites openTab. Going from Shop to Inventory thus
  // reports storeClose for Shop and then storeOpen for Inventory. The first selection of an
  // opening finds no open tab and reports no close.
  if (const DragonHouseMenu_TabView* open = OpenTab(); open && open->GetTabType() != tabId)
    StoreFunnel(open->GetTabType(), "storeClose");
  for (const TabViewRef& tab : ShopTabs) {
    const bool active = tab.TabId == tabId;
    ToggleTabActive(tab, active);
    if (!active) continue;
    Memory().openTab = tab.TabView;
    AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
    QVAnalyticsHelper::SendUIEvent_Revised(Lower(DragonHouseMenuTabName(tab.TabId)), "in_dh");
    StoreFunnel(tab.TabId, "storeOpen");
    if (tab.TabId == TabType::IAP) AudioManager::Play(SoundClipId::SFX_OpenSpecialMenu);
    if (tab.TabId == TabType::DailyDeals) DragonHouseDailyDeals::SendDailyDealsEvent("Visible");
  }
}

void Component_UGUI_ModalDragonHouse::ToggleTabActive(const TabViewRef& tab, bool active) {
  // The content is activated before Init and Refresh, and both run on every selection, so a tab
  // shows current data each time it is opened. View and content are each optional.
  if (DragonHouseMenu_BaseTabContentView* content = tab.TabContentView.Get()) {
    content->gameObject().SetActive(active);
    if (active) {
      content->Init(*this, tab.TabId);
      content->Refresh(_modalDefinition);
    }
  }
  if (DragonHouseMenu_TabView* view = tab.TabView.Get()) view->OnTabChanged(active);
}

void Component_UGUI_ModalDragonHouse::RenderBasket() {
  if (DragonHouse_Component_Basket* basket = Basket.Get()) basket->RenderBasket();
}

// --- Buttons

void Component_UGUI_ModalDragonHouse::BT_BasketTooltipDismiss() {
  UIUtils::SafeSetActive(BasketTooltipContainer, false);
}

void Component_UGUI_ModalDragonHouse::BT_ItemInfoClose() {
  if (DragonHouseMenu_ItemInfoView* info = ItemInfoPopUp.Get()) info->ToggleContainer(false);
}

// Purchases being disallowed is tested before billing. Billing is tested here although SelectTab
// does so too, so that its failure popup is stacked instead of enqueued.
void Component_UGUI_ModalDragonHouse::BT_GemHudTap() {
  if (!Currencies::CanMakePurchase()) {
    PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                           ScriptLocalization::Get("Script/Dialog_PurchaseFail_NoPurchaseMode_Title"),
                           ScriptLocalization::Get("Script/Dialog_PurchaseFail_NoPurchaseMode_Body")),
                       PopupAdditionMode::STACK);
    return;
  }
  if (!Billing::Ready()) {
    Billing::HandleFailBillingNotReady(PopupAdditionMode::STACK, "in_dh");
    return;
  }
  SelectTab(TabType::IAP);
}

void Component_UGUI_ModalDragonHouse::BT_PurchaseCelebrationTap() {
  // A tap only moves the deadline to now; the next LateUpdate then finishes the celebration by the
  // normal path. A gem celebration has no deadline (-1), so a tap does not cut it short.
  if (_timeToFinishPurchaseCelebration >= 0.0)
    _timeToFinishPurchaseCelebration = engine().clock().realtimeSinceStartup();
}

// --- The celebration

void Component_UGUI_ModalDragonHouse::OnBasketItemPurchased(Events::SystemEvent event) {
  const auto definition = DefinitionOf(event.Data);
  if (!definition) return;
  StartBasketCelebration(definition->PrefabName, definition->Name(), true);
}

// Unlike a purchase, an insertion gets no text, effects or wait: its icon goes on to the basket at
// the next LateUpdate.
void Component_UGUI_ModalDragonHouse::OnBasketItemInserted(Events::SystemEvent event) {
  const auto definition = DefinitionOf(event.Data);
  if (!definition) return;
  StartBasketCelebration(definition->PrefabName, definition->Name(), false);
}

void Component_UGUI_ModalDragonHouse::StartBasketCelebration(const std::string& prefabName, const std::string& name,
                                                             bool withEffects) {
  if (!PurchaseCelebrationContainer.Get() || !PurchaseCelebrationIcon.Get()) return;
  const std::string text =
      withEffects ? TextFormat::Format(ScriptLocalization::Get("Dialogs/ShopV2_Purchase_Celebration"), {1, name})
                  : std::string();
  // A purchase stays up for PurchaseCelebrationWaitSeconds. With a delay of 0 the deadline is the
  // current time, which LateUpdate already counts as reached.
  SetupPurchaseCelebration(prefabName, text, withEffects ? PurchaseCelebrationWaitSeconds : 0.0f, withEffects);
}

void Component_UGUI_ModalDragonHouse::SetupPurchaseCelebration(const std::string& iconTemplate, const std::string& text,
                                                               float delay, bool effects) {
  // The doober is reset first, so that a celebration started on top of an earlier one does not
  // begin from where that one's flight had left it.
  if (QVDoober* doober = PurchaseCelebrationDoober.Get()) doober->Reset();
  // A negative delay means no deadline: the stored -1 is skipped by LateUpdate, and the caller has
  // to finish the celebration itself. With the clock at 100 s, a delay of 2 gives a deadline of
  // 102.
  _timeToFinishPurchaseCelebration = delay < 0.0f ? -1.0 : engine().clock().realtimeSinceStartup() + delay;
  UIUtils::SafeSetActive(PurchaseCelebrationVfx, effects);
  UIUtils::SafeSetActive(PurchaseCelebrationContainer, true);
  if (Component_UGUI_DrawnObjectIcon* icon = PurchaseCelebrationIcon.Get())
    (void)icon->CreateLayeredObject(iconTemplate, Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove,
                                    Component_UGUI_DrawnObjectIcon::Tweens::Kill);
  if (platform::TextLabel* label = PurchaseCelebrationText.Get()) {
    label->SetText(effects ? text : std::string());
    label->gameObject().SetActive(effects);
  }
  UIUtils::SafeSetActive(BasketScrim, effects);
}

// Ends the waiting part of a celebration. With a flight, the doober flies to the basket and
// EndPurchaseCelebration runs on its arrival; without one, or with no target to fly to, it runs at
// once.
void Component_UGUI_ModalDragonHouse::FinishPurchaseCelebration(bool withFlight) {
  // Cleared first, or LateUpdate would find the deadline passed again on each frame of the flight
  // and start it anew.
  _timeToFinishPurchaseCelebration = -1.0;
  if (!withFlight) {
    EndPurchaseCelebration(false);
    return;
  }
  UIUtils::SafeSetActive(PurchaseCelebrationVfx, false);
  // The basket's root becomes the target only if none is set already.
  QVDoober* doober = PurchaseCelebrationDoober.Get();
  if (doober && !doober->Target.Get())
    if (platform::GameObject* root = BasketTweenRoot.Get())
      doober->SetTarget(root->GetComponent<platform::RectTransform>());
  if (!doober || !doober->Target.Get()) {
    EndPurchaseCelebration(true);
    return;
  }
  const platform::Handle<Component_UGUI_ModalDragonHouse> self(this);
  (void)doober->Fly(PurchaseCelebrationFlySeconds, [self] {
    if (Component_UGUI_ModalDragonHouse* dialog = self.Get()) dialog->EndPurchaseCelebration(true);
  });
}

// The basket is redrawn only now, when the flying icon has been hidden, and then punched if
// something was meant to fly to it. A gem purchase passes false and leaves the basket still.
void Component_UGUI_ModalDragonHouse::EndPurchaseCelebration(bool withFlight) {
  UIUtils::SafeSetActive(PurchaseCelebrationContainer, false);
  RenderBasket();
  if (!withFlight) return;
  platform::GameObject* root = BasketTweenRoot.Get();
  if (!root) return;
  // The running punch is cancelled before the scale is reset, since it would otherwise go on
  // writing its own scale over the new one.
  if (_basketTween) platform::Tweening::Cancel(*_basketTween);
  // Every punch starts from rest, so one cut short never leaves the basket grown.
  root->transform().SetLocalScale(platform::Vector3::One());
  _basketTween = platform::Tweening::Scale(*root, platform::Vector3::One() * 1.2f, 0.5f, platform::Ease::Punch);
}

void Component_UGUI_ModalDragonHouse::OnGemsPurchased(Events::SystemEvent event) {
  // A borrowed pointer, kept alive by the event's data. The routine therefore receives the icon
  // name and the gem count as values and never the pack.
  const PremiumCurrencyPackDefinition* pack = nullptr;
  if (const auto* held = event.Data.As<std::shared_ptr<const PremiumCurrencyPackDefinition>>())
    pack = held->get();
  else if (const auto* mutableHeld = event.Data.As<std::shared_ptr<PremiumCurrencyPackDefinition>>())
    pack = mutableHeld->get();
  if (!pack) return;
  const ShopV2Manager* shop = DragonHouseManager::Services().ShopV2();
  if (!shop || !shop->IsEnabled()) return;
  StartRoutine(GemCelebration(pack->IconPrefab().value_or(std::string()), pack->NumberOfGems));
}

// The icon name is taken by value so that the coroutine owns it, as the caller's temporary is gone
// once the routine is suspended.
platform::Routine Component_UGUI_ModalDragonHouse::GemCelebration(std::string iconTemplate, std::int32_t gems) {
  // The -1 delay leaves the end to this routine, so LateUpdate does not send the gems flying to
  // the basket.
  SetupPurchaseCelebration(
      iconTemplate, TextFormat::Format(ScriptLocalization::Get("Script/Dialog_BoughtGems_Body"), {gems}), -1.0f, true);
  // The wait is cut to whole milliseconds: a setting of 1.2345 s becomes 1234 and then 1.234 s.
  // Dividing by 1000.0 keeps the fraction that an integer division would drop.
  const int milliseconds = static_cast<int>(PurchaseCelebrationWaitSeconds * 1000.0f);
  co_await platform::WaitForSecondsRealtime{milliseconds / 1000.0};
  FinishPurchaseCelebration(false);
}

// --- Events

void Component_UGUI_ModalDragonHouse::OnItemInfoPressed(Events::SystemEvent event) {
  const auto* params = event.Data.As<DragonHouseMenu_ItemInfoParams>();
  DragonHouseMenu_ItemInfoView* info = ItemInfoPopUp.Get();
  if (!params || !params->MatchObjectDefinition || !info) return;
  // The container is shown before Setup fills it. Parameters without a definition leave the popup
  // as it was.
  info->ToggleContainer(true);
  info->Setup(*params, std::nullopt);
}

// Collects the names of the bought gacha objects, duplicates included, until Hide reports them in
// one event. This event may also carry a raw definition pointer, which DefinitionOf does not
// handle.
void Component_UGUI_ModalDragonHouse::OnGachaBought(Events::SystemEvent event) {
  const auto definition = DefinitionOf(event.Data);
  if (const auto* raw = event.Data.As<const MatchObjectDefinition*>(); !definition && raw && *raw) {
    _purchasedGachaItems.push_back((*raw)->PrefabName);
    return;
  }
  if (definition) _purchasedGachaItems.push_back(definition->PrefabName);
}

void Component_UGUI_ModalDragonHouse::Subscribe() {
  // Dropping earlier subscriptions first keeps a dialog that is initialised twice from handling
  // each event twice.
  Unsubscribe();
  Events* bus = DragonHouseManager::Services().EventBus();
  if (!bus) return;
  bus->Subscribe(SystemEventType::DragonHouseBasketItemPurchased,
                 Listener::Bind<&Component_UGUI_ModalDragonHouse::OnBasketItemPurchased>(this));
  bus->Subscribe(SystemEventType::DragonHouseBasketItemInserted,
                 Listener::Bind<&Component_UGUI_ModalDragonHouse::OnBasketItemInserted>(this));
  bus->Subscribe(SystemEventType::GemsPurchased,
                 Listener::Bind<&Component_UGUI_ModalDragonHouse::OnGemsPurchased>(this));
  bus->Subscribe(SystemEventType::DragonHouseItemInfoPressed,
                 Listener::Bind<&Component_UGUI_ModalDragonHouse::OnItemInfoPressed>(this));
  bus->Subscribe(SystemEventType::DragonHouseItemCannotAfford,
                 Listener::Bind<&Component_UGUI_ModalDragonHouse::OnItemCannotAfford>(this));
  bus->Subscribe(SystemEventType::DragonHouseGachaBought,
                 Listener::Bind<&Component_UGUI_ModalDragonHouse::OnGachaBought>(this));
  // Remembered only once everything is subscribed, so that Unsubscribe knows which bus holds the
  // listeners. Without a bus the menu still opens, but gets no events.
  m_bus = bus;
}

void Component_UGUI_ModalDragonHouse::Unsubscribe() {
  Events* bus = m_bus;
  // Cleared before any return, so a second call does nothing. The old pointer is only compared
  // until it is known to match the current bus. The list below has to mirror the one in Subscribe:
  // a listener missing here would stay on the bus, bound to this dialog.
  m_bus = nullptr;
  // Only from the bus the house still answers with: another has replaced (and freed) an older one.
  if (!bus || bus != DragonHouseManager::Services().EventBus()) return;
  bus->Unsubscribe(SystemEventType::DragonHouseBasketItemPurchased,
                   Listener::Bind<&Component_UGUI_ModalDragonHouse::OnBasketItemPurchased>(this));
  bus->Unsubscribe(SystemEventType::DragonHouseBasketItemInserted,
                   Listener::Bind<&Component_UGUI_ModalDragonHouse::OnBasketItemInserted>(this));
  bus->Unsubscribe(SystemEventType::GemsPurchased,
                   Listener::Bind<&Component_UGUI_ModalDragonHouse::OnGemsPurchased>(this));
  bus->Unsubscribe(SystemEventType::DragonHouseItemInfoPressed,
                   Listener::Bind<&Component_UGUI_ModalDragonHouse::OnItemInfoPressed>(this));
  bus->Unsubscribe(SystemEventType::DragonHouseItemCannotAfford,
                   Listener::Bind<&Component_UGUI_ModalDragonHouse::OnItemCannotAfford>(this));
  bus->Unsubscribe(SystemEventType::DragonHouseGachaBought,
                   Listener::Bind<&Component_UGUI_ModalDragonHouse::OnGachaBought>(this));
}

// --- Closing

void Component_UGUI_ModalDragonHouse::Hide() {
  if (!_purchasedGachaItems.empty()) {
    QVAnalyticsHelper::SendDragonHouseGachaEvent(_purchasedGachaItems);
    // Cleared after sending, so hiding again does not report the same purchases twice.
    _purchasedGachaItems.clear();
  }
  UGUI_ModalDialog::Hide();
  Memory().isOpen = false;
  Unsubscribe();
}

void Component_UGUI_ModalDragonHouse::Close() {
  // One back press or basket tap closes once, however many closers see it.
  if (m_closing || !_modalDefinition) return;
  // Set before Hide so that a nested or later call returns at once; InitFromDefinition clears it
  // for the next opening.
  m_closing = true;
  Hide();
  // Hide does not reset openTab, so the tab that was showing can still be reported here.
  if (const DragonHouseMenu_TabView* open = OpenTab()) {
    if (open->GetTabType() == TabType::Inventory) DragonHouseManager::Services().SendInventoryEvent("close", "", "");
    StoreFunnel(open->GetTabType(), "storeClose");
  }
  // Outside the house the basket waits: entering the house places it.
  if (!DragonHouseManager::Services().InADragonHouseArea()) {
    platform::EngineLog::Log("Dragon house: the menu closes; the basket waits for the house");
    return;
  }
  // By now Hide has ended the subscriptions, so placing the basket does not start celebrations in
  // a closed menu.
  const DropLootResult result = DragonHouseManager::FlushBasket();
  platform::EngineLog::Log("Dragon house: the menu closes; the basket is placed (result " +
                           std::to_string(static_cast<int>(result)) + ")");
}

void Component_UGUI_ModalDragonHouse::LateUpdate() {
  if (_timeToFinishPurchaseCelebration >= 0.0 &&
      engine().clock().realtimeSinceStartup() >= _timeToFinishPurchaseCelebration)
    FinishPurchaseCelebration(true);
  // The first LateUpdate after creation stops here, so a back button release in that frame does
  // not close the menu just opened. The celebration deadline above is checked even then.
  if (_justCreated) {
    _justCreated = false;
    return;
  }
  if (IsShowing() && GameHooks().BackButtonReleased()) Close();
}

}  // namespace ashvale
