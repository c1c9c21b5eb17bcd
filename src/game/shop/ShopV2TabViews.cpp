/*
 * Drives the tabbed shop's tab buttons and the scrolling content behind them. The manager reached
 * through the dialog's call table supplies item data, badge counts and, through its services, the
 * event bus; the views hold plain pointers to those items. Init stores the tab, builds the list on
 * the first pass, runs the OnInit hook and then subscribes, so a derived tab adds its behaviour
 * through hooks and not by repeating the build. Later redraws go through Refresh, which works
 * while the view is marked dirty. Listeners are bound to the view itself, so OnDestroy has to
 * remove them. The boutique and timed tabs also step a countdown from Update, at most once per
 * whole second.
 */
#include "game/shop/ShopV2TabViews.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/shop/Billing.h"
#include "game/shop/Component_NGUI_TimedShopMenu.h"
#include "game/shop/ModalShopV2Calls.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shop/ShopV2Manager.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/LayoutGroup.h"
#include "ui/UberShop.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/UIUtils.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using Events = SystemEventManager<SystemEventType>;

// Gives null when there is no manager, when the bus entry is unset, or when the entry itself
// returns null, so callers need one test. The conditional makes a temporary std::function, which
// the const reference keeps alive until the return.
Events* EventBusOf(const ShopV2Manager* manager) {
  const auto& bus = manager ? manager->Services().eventBus : nullptr;
  return bus ? bus() : nullptr;
}

ShopV2Manager* DialogManager() {
  return modal_shop_v2_calls::Manager();
}

// The manager owns its item data for the life of the game; the list only refers to them.
std::shared_ptr<QVScrollViewElementData> Refer(BaseShopItemData* item) {
  // The empty deleter makes this a non-owning shared_ptr: dropping the last copy frees nothing.
  return std::shared_ptr<QVScrollViewElementData>(item, [](QVScrollViewElementData*) {});
}

}  // namespace

// --- ShopV2TabView

void ShopV2TabView::Init(const ShopV2TabData& tabData, OnTap onTap) {
  // Keeps its own copy of the tab data, so the caller's entry may change or go away after the
  // call.
  TabData = tabData;
  _onTap = std::move(onTap);
  Render();
  using Listener = Events::SystemEventListener;
  if (Events* events = EventBusOf(DialogManager())) {
    // Init can run again on the same view; taking the old listener off first keeps a badge change
    // from rendering the tab twice.
    if (m_subscribed) events->Unsubscribe(SystemEventType::ShopV2BadgeCountChanged, Listener::Bind<&ShopV2TabView::OnBadgeCountChanged>(this));
    events->Subscribe(SystemEventType::ShopV2BadgeCountChanged, Listener::Bind<&ShopV2TabView::OnBadgeCountChanged>(this));
    m_subscribed = true;
  }
}

// The listener carries this view's address, so it has to leave the bus before the view is gone.
// The flag is cleared even when no bus is left to unsubscribe from.
void ShopV2TabView::OnDestroy() {
  using Listener = Events::SystemEventListener;
  if (!m_subscribed) return;
  if (Events* events = EventBusOf(DialogManager()))
    events->Unsubscribe(SystemEventType::ShopV2BadgeCountChanged, Listener::Bind<&ShopV2TabView::OnBadgeCountChanged>(this));
  m_subscribed = false;
}

void ShopV2TabView::OnBadgeCountChanged(Events::SystemEvent event) {
  (void)event;
  Render();
}

// Redraws everything from the current state, so it can be called at any time; before Init there is
// no tab data and it does nothing. The badge count is asked of the manager on each call and not
// cached, and counts as 0 without a manager, which hides the badge.
void ShopV2TabView::Render() {
  if (!TabData) return;
  UIUtils::SafeSetText(Name.Get(), ScriptLocalization::Get("Dialogs/" + TabData->Id));
  const ShopV2Manager* manager = DialogManager();
  const std::int32_t badges = manager ? manager->GetBadgeCountForTab(TabData->Behavior) : 0;
  UIUtils::SafeSetActive(BadgeContainer, badges > 0);
  UIUtils::SafeSetText(BadgeAmountLabel.Get(), std::to_string(badges));
  UIUtils::SafeSetState(SelectedStateSwitch, _isSelected ? "selected" : "unselected");
}

void ShopV2TabView::OnTabChanged(bool active) {
  _isSelected = active;
  // The tab is marked seen before Render, so the badge count read there already reflects it.
  // Deselecting a tab marks nothing.
  if (active && TabData)
    if (ShopV2Manager* manager = DialogManager()) manager->MarkTabSeen(TabData->Behavior);
  Render();
}

void ShopV2TabView::BT_Tap() {
  if (!TabData) return;
  // The gem tab opens only when purchases are possible and billing is ready, checked in that
  // order. A failed check shows its own message and returns before _onTap, so the tap does not
  // reach the shop's handler.
  if (TabData->Behavior == ShopV2_Tab_Behavior::Gems) {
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
  }
  // The handler gets the stored tab data; switching the selection is left to it, and this view
  // changes its look in OnTabChanged.
  if (_onTap) _onTap(*TabData);
}

// --- BaseShopV2TabContentView

ShopV2Manager* BaseShopV2TabContentView::Manager() const { return DialogManager(); }

// Can be called again for a view that is already built: the tab data and dialog handle are
// replaced, but the list stays as it is and only the scroll to the wanted item is repeated.
void BaseShopV2TabContentView::Init(Component_UGUI_ModalShopV2& modalShopV2, const ShopV2TabData& tabData,
                                    std::shared_ptr<const MatchObjectDefinition> scrollToItem) {
  _tabData = tabData;
  _modalShopV2 = modal_shop_v2_calls::HandleTo(modalShopV2);
  if (!_isInit) InitList();
  QVScrollView* list = ScrollView.Get();
  if (!scrollToItem || !list) return;
  // Searches the items placed in the list, so an item shown in the anchored container is not found
  // and causes no scroll. The first match by prefab name wins.
  for (std::size_t i = 0; i < _visibleItems.size(); ++i) {
    if (_visibleItems[i]->PrefabName() != scrollToItem->PrefabName) continue;
    const std::int32_t offset = list->UsingGrid() ? NumItemsOffsetForScrolling_Grid : NumItemsOffsetForScrolling_Vertical;
    // Stops some elements short of the match so that its predecessors show too. With an offset of
    // 2, index 5 scrolls to element 3, and index 1 gives -1, which is raised to 0. The subtraction
    // is signed because an unsigned one would wrap to a huge index.
    const std::size_t target = static_cast<std::size_t>(std::max<std::int64_t>(0, static_cast<std::int64_t>(i) - offset));
    list->GoToElement(Refer(_visibleItems[target]), 0.5f);
    break;
  }
}

Component_UGUI_CanvasSafeArea* BaseShopV2TabContentView::SafeArea() const {
  const Component_UGUI_ModalShopV2* dialog = _modalShopV2.Get();
  return dialog ? modal_shop_v2_calls::SafeArea(*dialog) : nullptr;
}

// A linear layout group takes precedence and the grid is the fallback. The result can be null, so
// callers test it.
platform::LayoutGroup* BaseShopV2TabContentView::ListLayoutGroup() const {
  const QVScrollView* list = ScrollView.Get();
  if (!list) return nullptr;
  if (platform::LayoutGroup* linear = list->GetHorizOrVerticalLayoutGroup()) return linear;
  return list->GridLayout();
}

// Adds or subtracts the inset on each side and stops at zero. With an original left padding of 10
// and an inset of 44, adding gives 54, while subtracting gives -34, which becomes 0. Nothing
// changes until InitList has recorded the original padding.
void BaseShopV2TabContentView::ApplySafeAreaPadding() {
  Component_UGUI_CanvasSafeArea* safeArea = SafeArea();
  platform::LayoutGroup* group = ListLayoutGroup();
  if (!safeArea || !group || !_originalpadding || PaddingBehavior == SafeAreaPaddingBehavior::DontAdjustPadding) return;
  const float sign = PaddingBehavior == SafeAreaPaddingBehavior::AddSafeAreaPadding ? 1.0f : -1.0f;
  const platform::RectOffset inset = safeArea->SafeAreaPadding();
  // From the layout's own padding every time: a second initialisation never adds the inset twice.
  const platform::RectOffset& original = *_originalpadding;
  group->padding = platform::RectOffset{std::max(0.0f, original.left + sign * inset.left),
                                        std::max(0.0f, original.right + sign * inset.right),
                                        std::max(0.0f, original.top + sign * inset.top),
                                        std::max(0.0f, original.bottom + sign * inset.bottom)};
}

void BaseShopV2TabContentView::InitList() {
  QVScrollView* list = ScrollView.Get();
  // The scroll view is initialised once per view, however often the list is rebuilt. The padding
  // has to be recorded here, before ApplySafeAreaPadding below overwrites it for the first time.
  if (!_isScrollInitialized && list) {
    list->Initialize(*this, [](QVScrollViewElement&) {});
    if (const platform::LayoutGroup* group = ListLayoutGroup()) _originalpadding = group->padding;
    _isScrollInitialized = true;
  }
  ShopV2Manager* manager = Manager();
  if (list) ApplySafeAreaPadding();
  if (list && manager && _tabData) {
    list->Clear();
    // These are plain pointers that mirror the list's elements, so both are emptied together;
    // otherwise the scroll target in Init could name an element that is no longer listed.
    _visibleItems.clear();
    // The anchored element of an earlier build goes with its list: two alike would stack in the
    // container, the older one under the newer one's touches.
    if (platform::GameObject* earlier = _anchoredElementView.Get()) engine().Destroy(earlier);
    _anchoredElementView = nullptr;
    // Reset first, so that a pointer from an earlier build cannot match an item below if the
    // manager leaves the argument untouched.
    _anchoredItemData = nullptr;
    manager->GetAnchoredItem(_tabData->Behavior, _anchoredItemData);
    std::vector<BaseShopItemData*> items;
    manager->GetVisibleItems(_tabData->Behavior, &items);
    const QVGridLayoutGroup* grid = list->UsingGrid() ? list->GridLayout() : nullptr;
    const bool horizontal = list->BufferAxis == QVScrollView::Axis::Horizontal;
    // Gives each item its row and column in the manager's order, the anchored item included.
    for (std::size_t n = 0; n < items.size(); ++n) {
      BaseShopItemData* item = items[n];
      const int index = static_cast<int>(n);
      int row = 0;
      int column = 0;
      if (grid) {
        // At least 1, because the count is used as a divisor.
        const int count = std::max(1, grid->constraintCount());
        // With three fixed columns, index 7 lands in column 1, row 2. With three fixed rows the
        // roles swap and it lands in column 2, row 1. Under any other constraint both stay 0.
        if (grid->constraint() == QVGridLayoutGroup::Constraint::FixedColumnCount) {
          column = index % count;
          row = index / count;
        } else if (grid->constraint() == QVGridLayoutGroup::Constraint::FixedRowCount) {
          column = index / count;
          row = index % count;
        }
      } else if (horizontal) {
        column = index;
      } else {
        row = index;
      }
      item->Row = row;
      item->Column = column;
      // The anchored item gets a view of its own outside the scrolling list. If the tab has no
      // container for it, the condition fails and the item joins the list like the others.
      if (item == _anchoredItemData && AnchoredElementContainer.Get()) {
        platform::GameObject* view = engine().InstantiateTemplate(GetScrollViewElement(*item), &AnchoredElementContainer.Get()->transform());
        if (view)
          if (auto* element = view->GetComponent<QVScrollViewElement>()) {
            // The data is set before the object is activated and rendered, since Render has to
            // draw from it.
            element->SetData(Refer(item));
            view->SetActive(true);
            element->Render();
          }
        _anchoredElementView = view;
        // Skips the list part below, so the item does not appear a second time among the scrolling
        // ones.
        continue;
      }
      item->VideosAllowed = VideosAllowed;
      _visibleItems.push_back(item);
      list->AddElement(Refer(item));
    }
    list->JumpToStart();
  }
  // The hooks run after the list is filled, so an override of OnInit can rely on its elements.
  // _isInit is set last and makes later Init calls skip this whole build.
  OnInit();
  Subscribe();
  SubscribeMore();
  _isInit = true;
}

// Returns at once unless something has marked the view dirty, so frequent calls are cheap. The
// list is refreshed before the OnRefresh hook of the derived tab.
void BaseShopV2TabContentView::Refresh() {
  if (!_isDirty) return;
  if (QVScrollView* list = ScrollView.Get()) list->Refresh();
  OnRefresh();
  _isDirty = false;
}

// Removes its own earlier listener first, because InitList calls this on every rebuild and a badge
// change should arrive once.
void BaseShopV2TabContentView::Subscribe() {
  Unsubscribe();
  using Listener = Events::SystemEventListener;
  if (Events* events = EventBusOf(Manager())) {
    events->Subscribe(SystemEventType::ShopV2BadgeCountChanged, Listener::Bind<&BaseShopV2TabContentView::OnBadgeCountChanged>(this));
    m_subscribed = true;
  }
}

void BaseShopV2TabContentView::Unsubscribe() {
  if (!m_subscribed) return;
  using Listener = Events::SystemEventListener;
  if (Events* events = EventBusOf(Manager()))
    events->Unsubscribe(SystemEventType::ShopV2BadgeCountChanged, Listener::Bind<&BaseShopV2TabContentView::OnBadgeCountChanged>(this));
  m_subscribed = false;
}

// An override has to call this, as the gem tab does, or the badge listener would stay bound to a
// destroyed view.
void BaseShopV2TabContentView::OnDestroy() { Unsubscribe(); }

// --- Egg and treasure

std::string ShopV2_EggTreasureTabContentView::GetScrollViewElement(const QVScrollViewElementData& item) {
  // Item data of another type makes the cast null and falls back to the ordinary prefab.
  const auto* data = dynamic_cast<const ShopV2_ShopItemData*>(&item);
  return data && data->IsSeasonalOffer ? EggTreasureItemSeasonalOfferPrefab : EggTreasureItemPrefab;
}

void ShopV2_EggTreasureTabContentView::RestartJiggle() {
  _jiggleEnabled = true;
  // The distribution requires its lower bound first, so the two ends are sorted: a range entered
  // as 5 and 2 still gives a delay between 2 and 5 seconds.
  const float low = std::min(JiggleDelayRange.x, JiggleDelayRange.y);
  const float high = std::max(JiggleDelayRange.x, JiggleDelayRange.y);
  _jiggleStateEndTime = engine().clock().realtimeSinceStartup() + std::uniform_real_distribution<double>(low, high)(m_random);
}

// Once the delay has run out, jiggles one random element in view and draws a new delay. When
// nothing is in view, or the picked element cannot jiggle, jiggling switches off and stays off
// until RestartJiggle is called again.
void ShopV2_EggTreasureTabContentView::Update() {
  if (!_jiggleEnabled || engine().clock().realtimeSinceStartup() < _jiggleStateEndTime) return;
  const QVScrollView* list = ScrollView.Get();
  std::vector<QVScrollViewElement*> inView;
  if (list)
    for (QVScrollViewElement* element : list->GetVisibleElements()) {
      const auto state = element->VisibilityState();
      if (state == QVScrollViewElement::ViewportVisibility::InViewport ||
          state == QVScrollViewElement::ViewportVisibility::FullyInViewport)
        inView.push_back(element);
    }
  if (inView.empty()) {
    _jiggleEnabled = false;
    return;
  }
  // The upper bound is inclusive, hence size minus one; the empty check above keeps that from
  // wrapping.
  QVScrollViewElement* picked = inView[std::uniform_int_distribution<std::size_t>(0, inView.size() - 1)(m_random)];
  auto* target = dynamic_cast<ShopV2JiggleTarget*>(picked);
  if (!target) {
    _jiggleEnabled = false;
    return;
  }
  target->Jiggle(JiggleAmount);
  RestartJiggle();
}

// --- Build

std::string ShopV2_BuildTabContentView::GetScrollViewElement(const QVScrollViewElementData& item) {
  const auto* data = dynamic_cast<const ShopV2_BuildingItemData*>(&item);
  return data && data->IsSeasonalOffer ? BuildItemSeasonalOfferPrefab : BuildItemPrefab;
}

// --- Boutique

std::string ShopV2_BoutiqueTabContentView::GetScrollViewElement(const QVScrollViewElementData& item) {
  (void)item;
  return BoutiqueItemPrefab;
}

void ShopV2_BoutiqueTabContentView::OnInit() {
  // Any current time is greater than -1, so the step below runs at once instead of waiting for the
  // next second.
  _lastUpdate = -1;
  TimerStep();
}

void ShopV2_BoutiqueTabContentView::Update() { TimerStep(); }

void ShopV2_BoutiqueTabContentView::TimerStep() {
  const auto now = static_cast<std::int64_t>(engine().clock().UtcNowSeconds());
  // Update may call this many times within one second; only the first call in a new whole second
  // goes on.
  if (now <= _lastUpdate) return;
  _lastUpdate = now;
  _timeRemaining = modal_shop_v2_calls::BoutiqueSecondsUntilExpires();
  if (_timeRemaining <= 0) {
    // The manager drops the boutique's tab; the event repeats each second while the tab stays.
    if (auto* events = EventBusOf(Manager())) events->RaiseEvent(SystemEventType::BoutiqueUiExpired);
    Refresh();
    return;
  }
  UIUtils::SafeSetText(BoutiqueTimerText.Get(),
                       TextFormat::Format(ScriptLocalization::Get("Script/Boutique_Closes_In"),
                                          {"\n" + UberShop::FormatTime(std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(_timeRemaining)))}));
}

// --- Gems

std::string ShopV2_GemTabContentView::GetScrollViewElement(const QVScrollViewElementData& item) {
  const auto* data = dynamic_cast<const ShopV2_PremiumCurrencyItemData*>(&item);
  if (!data) return GemItemPrefab;
  // Tested before the subscription flag, so a subscription on seasonal offer uses the seasonal
  // prefab.
  if (data->IsSeasonalOffer) return GemSeasonalOfferItemPrefab;
  return data->IsSubscription ? GemSubscriptionItemPrefab : GemItemPrefab;
}

void ShopV2_GemTabContentView::SubscribeMore() {
  // InitList calls this on every rebuild, including one started from this very event, so the flag
  // keeps a single registration and leaves it alone while its handler is running.
  if (m_itemsSubscribed) return;
  if (Events* events = EventBusOf(Manager())) {
    events->Subscribe(SystemEventType::ShopV2PremiumItemsUpdated,
                      Events::SystemEventListener::Bind<&ShopV2_GemTabContentView::OnPremiumItemsUpdated>(this));
    m_itemsSubscribed = true;
  }
}

void ShopV2_GemTabContentView::OnDestroy() {
  // Stops the fade and the banner timer before the listeners go, so neither keeps running for a
  // view being destroyed.
  CancelTweens();
  if (m_itemsSubscribed)
    if (Events* events = EventBusOf(Manager()))
      events->Unsubscribe(SystemEventType::ShopV2PremiumItemsUpdated,
                          Events::SystemEventListener::Bind<&ShopV2_GemTabContentView::OnPremiumItemsUpdated>(this));
  m_itemsSubscribed = false;
  BaseShopV2TabContentView::OnDestroy();
}

void ShopV2_GemTabContentView::OnPremiumItemsUpdated(Events::SystemEvent event) {
  (void)event;
  Component_UGUI_ModalShopV2* dialog = _modalShopV2.Get();
  ShopV2Manager* manager = Manager();
  if (!dialog || !_tabData || !manager) return;
  ShopV2TabData tab;
  // Reads the tab's current entry into a local copy. If the manager no longer has the tab, the old
  // list stays as it is.
  if (!manager->TabConfigs().TryGetValue(_tabData->Id, tab)) return;
  // The packs changed (one was bought): the list is built again from the manager's entry.
  ForgetInit();
  // Init skips the list build while _isInit is set, which is why ForgetInit comes first. No scroll
  // target is passed, so the rebuilt list starts at its beginning.
  Init(*dialog, tab, nullptr);
}

void ShopV2_GemTabContentView::OnRefresh() {
  Component_UGUI_ModalShopV2* dialog = _modalShopV2.Get();
  const bool banner = dialog && modal_shop_v2_calls::ShowsCannotAffordRedirect(*dialog);
  UIUtils::SafeSetActive(RedirectPopupContainer, banner);
  if (banner) {
    PlayOpeningFade();
  } else if (platform::CanvasGroup* group = CanvasGroup.Get()) {
    // An earlier opening fade may have left the group transparent, so without the banner it is
    // made fully opaque.
    group->SetAlpha(1.0f);
  }
  UiAnalytics::SendUIEvent("PremiumCurrencyMenu", "Visible");
}

void ShopV2_GemTabContentView::OnDisable() { UiAnalytics::SendUIEvent("PremiumCurrencyMenu", "Hidden"); }

void ShopV2_GemTabContentView::CancelTweens() {
  if (_tweenOpen) platform::Tweening::Cancel(*_tweenOpen);
  if (_tweenHide) platform::Tweening::Cancel(*_tweenHide);
  // Forgetting the handles keeps a later call from cancelling the same tweens again.
  _tweenOpen.reset();
  _tweenHide.reset();
}

void ShopV2_GemTabContentView::PlayOpeningFade() {
  // A repeated refresh restarts both tweens; a banner timer left from before would hide the new
  // banner too early.
  CancelTweens();
  platform::CanvasGroup* group = CanvasGroup.Get();
  if (!group) return;
  group->SetAlpha(0.0f);
  // A fade of 0.35 s after a delay of 0.5 s, as one tween over the whole 0.85 s.
  constexpr float kDelay = 0.5f;
  constexpr float kFade = 0.35f;
  // The tween callbacks hold handles and test them on each use, because the group or the view may
  // be gone by then.
  const platform::Handle<platform::CanvasGroup> target(group);
  // The value runs linearly from 0 to 0.85 over 0.85 s, so it equals the elapsed seconds. At 0.5
  // the alpha is still 0, at 0.675 it is 0.5 and at 0.85 it is 1; the clamp holds it at 0 during
  // the delay.
  _tweenOpen = platform::Tweening::Value(gameObject(), 0.0f, kDelay + kFade, kDelay + kFade, platform::Ease::Linear,
                                         [target](float at) {
                                           if (platform::CanvasGroup* fading = target.Get())
                                             fading->SetAlpha(std::clamp((at - kDelay) / kFade, 0.0f, 1.0f));
                                         });
  const platform::Handle<ShopV2_GemTabContentView> self(this);
  // Serves purely as a timer: its value is ignored and its completion dismisses the banner. With
  // PopRemainTimeSeconds at 3 that happens after 3.85 s, so the remaining time counts from the end
  // of the fade.
  _tweenHide = platform::Tweening::Value(gameObject(), 0.0f, 1.0f, PopRemainTimeSeconds + kDelay + kFade,
                                         platform::Ease::Linear, [](float) {}, [self] {
                                           if (ShopV2_GemTabContentView* view = self.Get()) view->BT_OnRedirectPopupDismissed();
                                         });
}

void ShopV2_GemTabContentView::BT_OnRedirectPopupDismissed() {
  UIUtils::SafeSetActive(RedirectPopupContainer, false);
  // Clears the dialog's flag as well, since OnRefresh reads it and would otherwise show the banner
  // again.
  if (Component_UGUI_ModalShopV2* dialog = _modalShopV2.Get()) modal_shop_v2_calls::ClearCannotAffordRedirect(*dialog);
}

// --- Timed shop

std::string ShopV2_VavuTabContentView::GetScrollViewElement(const QVScrollViewElementData& item) {
  const auto* data = dynamic_cast<const ShopV2_TimedItemData*>(&item);
  return data && data->IsMysterySlot() ? VavuMysteryItemPrefab : VavuItemPrefab;
}

void ShopV2_VavuTabContentView::OnInit() {
  _lastUpdate = -1;
  UIUtils::SafeSetActive(VavuWorldIcon, true);
  TimerStep();
}

// The icon follows the view's enabled state, so it has to be switched off in OnDisable when the
// tab is left.
void ShopV2_VavuTabContentView::OnEnable() { UIUtils::SafeSetActive(VavuWorldIcon, true); }
void ShopV2_VavuTabContentView::OnDisable() { UIUtils::SafeSetActive(VavuWorldIcon, false); }
void ShopV2_VavuTabContentView::Update() { TimerStep(); }

void ShopV2_VavuTabContentView::TimerStep() {
  const auto now = static_cast<std::int64_t>(engine().clock().UtcNowSeconds());
  if (now <= _lastUpdate) return;
  _lastUpdate = now;
  // Three cases: no known refresh time blanks the label, zero or less shows the completed text,
  // and a positive number shows the countdown.
  const std::optional<std::int64_t> remaining = modal_shop_v2_calls::TimedShopSecondsUntilRefresh();
  if (!remaining) {
    UIUtils::SafeSetText(VavuTimerText.Get(), "");
    return;
  }
  _timeRemaining = *remaining;
  UIUtils::SafeSetText(VavuTimerText.Get(),
                       _timeRemaining <= 0
                           ? ScriptLocalization::Get("Dialogs/ShopV2_VavuShop_TimerComplete_Label")
                           : TextFormat::Format(ScriptLocalization::Get("Dialogs/ShopV2_VavuShop_TimerInProgress_Label"),
                                                {UberShop::FormatTime(std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(_timeRemaining)))}));
}

}  // namespace ashvale
