/*
 * Builds and runs the tabbed shop: a HUD button, a window with two sets of tabs for different
 * aspect ratios, and the item menus the tabs open. A tap on the HUD button goes through UberShop
 * to Show, which picks an available tab; SetTabActive then hides the old content and opens the
 * new. Tab indices tie everything together, from names and availability to pip counts and the
 * TabButtons arrays. Purchases set static flags on the menus, which Show clears and
 * CloseShopClicked turns into one save. Update refreshes timers and the boutique tab while the
 * window is visible.
 */
#include "game/hud/Component_NGUI_UberShop.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "app/IPersistencyService.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/DailyQuestHooks.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/hud/Component_NGUI_BuildMenu.h"
#include "game/hud/ShopSmallDialogs.h"
#include "game/shop/Billing.h"
#include "game/shop/Component_NGUI_ShopMenu.h"
#include "game/shop/Component_NGUI_TimedShopMenu.h"
#include "game/shop/ShopHooks.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIToolkit.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/widgets/UIUtils.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

// Sprites use this depth and labels two more, so text is drawn in front of its background.
constexpr int kDepth = 40;
// The window is a sheet over the lower half of the screen, in the older toolkit's units (720 on the
// screen's height, at least 350 on its width): the tabs and the close button along its top, below
// the HUD's right-hand buttons, and the menus in a grid of three cards to a line under them.
constexpr int kSheetWidth = 330;
// The height of the item menus' backgrounds in UI pixels: bought objects are placed above them.
constexpr int kMenuBackgroundHeight = 320;
// With a background 320 high, the lower edge lies at -200 - 160 = -360, half of the 720 units of
// screen height.
constexpr float kMenuY = -200.0f;  // the menus' centre: their backgrounds reach the screen's bottom
// Three columns take 315 of the sheet's 330 units.
constexpr float kCardPitchX = 105.0f;
constexpr float kCardPitchY = 150.0f;
constexpr float kFirstCardY = 80.0f;  // from the menu's centre
constexpr float kTabsY = -10.0f;
// Six tabs span 5 x 54 + 50 = 320 units, which just fits the sheet's 330; a wider pitch or another
// tab needs these numbers worked out again.
constexpr float kTabPitch = 54.0f;
constexpr int kTabWidth = 50;
constexpr int kTabHeight = 44;
constexpr float kTopLineY = 36.0f;  // the close button, the lock and the countdowns
constexpr int kCloseSize = 44;
using ItemShop = Component_NGUI_ShopMenu;
// The position in kTabNames is the tab's index, and the switches below use the same numbers. The
// names also go into object names and analytics events, so renaming one changes both.
constexpr std::int32_t kTabCount = 6;
constexpr const char* kTabNames[kTabCount] = {"Vavu", "Egg", "Chest", "Build", "Premium", "Boutique"};

// An empty or expired handle is ignored, which lets callers switch optional parts, such as the
// sashes the gem tab lacks, without testing for them.
void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* target = object.Get()) target->SetActive(active);
}

// The name serves both as the object's name and as the sprite's name in the atlas, so the two
// can't differ here.
platform::GameObject& Sprite(platform::GameObject& parent, const char* name, float x, float y, int width, int height) {
  platform::GameObject& child = template_pieces::ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetSpriteName(name);
  sprite->SetDepth(kDepth);
  sprite->SetDimensions(width, height);
  return child;
}

// Starts at 140 x 120; a caller that needs another size sets it on the returned object's sprite.
platform::GameObject& Button(platform::GameObject& parent, const char* name, float x, float y,
                             platform::SerialEvent<>::Listener onClick) {
  platform::GameObject& button = Sprite(parent, name, x, y, 140, 120);
  platform::UIToolkit::AddWidgetCollider(button);
  button.AddComponent<platform::UIButton>()->onClick().AddListener(onClick);
  return button;
}

platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = template_pieces::ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(kDepth + 2);
  return label;
}

// The pip (hidden at zero) in the upper right corner of a shop button of that size, and the
// optional sash below its middle.
void AddPip(Component_NGUI_ShopButton& button, platform::GameObject& parent, int size, bool withSash) {
  // For size 120 the pip sits 43.2 from the centre both ways and is 240 / 7 = 34 wide, with a sash
  // of 85 x 24. For size 50 the division gives 14, so the minimum of 16 applies.
  const float corner = static_cast<float>(size) * 0.36f;
  const int pipSize = std::max(16, size * 2 / 7);
  platform::GameObject& pip = Sprite(parent, "Button_Pip", corner, corner, pipSize, pipSize);
  button.Button_Pip = &pip;
  platform::UILabel* count = Label(pip, "Button_PipCount", 0.0f, 0.0f);
  count->SetDimensions(pipSize, pipSize);
  button.Button_PipCount = count;
  pip.SetActive(false);
  if (withSash) {
    platform::GameObject& sash = Sprite(parent, "NewItemSash", 0.0f, -corner, size * 5 / 7, size / 5);
    button.NewItemSash = &sash;
    sash.SetActive(false);
  }
}

}  // namespace

// --- Shop buttons and tabs

void Component_NGUI_ShopButton::SetPipStatus(std::int32_t count) {
  platform::GameObject* pip = Button_Pip.Get();
  if (!pip) return;
  // Zero hides the pip and leaves the old number in the hidden label; it is rewritten before it
  // can be seen with the next nonzero count.
  pip->SetActive(count != 0);
  if (count != 0)
    if (platform::UILabel* label = Button_PipCount.Get()) label->SetText(std::to_string(count));
}

void Component_NGUI_ShopButton::SetNewItemStatus(bool show) { SetActive(NewItemSash, show); }

// The marker and the arrow follow the selection together, while the two sash sprites are
// opposites, so that one of them is active in either state.
void Component_NGUI_UberShop_Tab::SetSelected(bool selected) {
  SetActive(SelectedSprite, selected);
  SetActive(Arrow, selected);
  SetActive(NewItemSashSelected, selected);
  SetActive(NewItemSashDeselected, !selected);
}

// The lock takes the icon's place. The tab object itself stays as visible as it was, which is why
// the boutique tab is hidden separately.
void Component_NGUI_UberShop_Tab::SetIsDisabled(bool disabled) {
  SetActive(LockedContainer, disabled);
  SetActive(Icon, !disabled);
}

// --- The window

UberShopConfig& Component_NGUI_UberShop::ActiveConfig() {
  // Worked out afresh on each call. Both layouts exist, but the window's code updates the one
  // returned here, matching the roots that Build leaves active.
  return UIPanelManager::DeviceAspectRatio() == AspectRatio::Aspect4x3 ? Aspect4x3 : AspectDefault;
}

// Registered in two places: s_instance serves this class, and UberShop reaches the window through
// its own registration. OnDestroy has to undo both.
void Component_NGUI_UberShop::Awake() {
  s_instance = this;
  UberShop::SetInstance(this);
}

void Component_NGUI_UberShop::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
  UberShop::ClearInstance(this);
}

// An unused layout is merely hidden. The used one starts with no tab selected, and needs its roots
// and tabs filled in beforehand.
void Component_NGUI_UberShop::InitConfig(UberShopConfig& config, bool active) {
  for (const auto& root : config.RootObjects) SetActive(root, active);
  if (!active) return;
  for (auto& tab : config.TabButtons)
    if (Component_NGUI_UberShop_Tab* button = tab.Get()) button->SetSelected(false);
  // The boutique tab waits for the first refresh.
  if (Component_NGUI_UberShop_Tab* boutique = config.TabButtons[5].Get()) {
    // Unlocked before it is hidden, so that it has its icon and not the lock when it first
    // appears.
    boutique->SetIsDisabled(false);
    boutique->gameObject().SetActive(false);
  }
}

// Reads the state in the hierarchy, so hiding a parent of the window also counts as closed.
bool Component_NGUI_UberShop::IsActiveInScene() const {
  const platform::GameObject* window = Window.Get();
  return window && window->activeInHierarchy();
}

// Opens the window on the requested tab, or on the last one when the request is Undefined. If that
// tab isn't available, the lowest available index is opened: with no timed or egg shop but an
// active chest shop, that is index 2. The gem tab always counts as available, so the search can't
// come up empty.
void Component_NGUI_UberShop::Show(ShopTabType jumpToTab, const std::string& breadcrumb) {
  if (platform::GameObject* window = Window.Get()) window->SetActive(true);
  RefreshAllPips();
  QVAnalyticsHelper::TrySendCurrentMergeEventCollection();
  QVAnalyticsHelper::TrySendCurrentUseEventCollection();
  if (jumpToTab != ShopTabType::Undefined) currentTabIndex = static_cast<std::int32_t>(jumpToTab);
  if (GetIsActiveAtIndex(currentTabIndex)) {
    SetTabActive(currentTabIndex, true, breadcrumb);
  } else {
    for (std::int32_t index = 0; index < kTabCount; ++index) {
      if (!GetIsActiveAtIndex(index)) continue;
      SetTabActive(index, true, breadcrumb);
      break;
    }
  }
  SetActive(ActiveConfig().LockIcon, !Currencies::CanMakePurchase());
  // Purchases made before this opening must not trigger a save at the next close, so all three
  // flags start out false.
  ItemShop::PurchaseDone() = false;
  Component_NGUI_TimedShopMenu::PurchaseDone() = false;
  Component_NGUI_BuildMenu::PurchaseDone = false;
  // Makes the next Update refresh the timers and the boutique tab at once, without waiting out the
  // interval left from the last time the window was open.
  _nextUpdateTime = 0.0f;
}

void Component_NGUI_UberShop::ClearTabs() {
  UberShopConfig& config = ActiveConfig();
  for (std::int32_t index = 0; index <= static_cast<std::int32_t>(ShopTabType::Build); ++index)
    if (Component_NGUI_UberShop_Tab* tab = config.TabButtons[index].Get()) tab->SetSelected(false);
}

bool Component_NGUI_UberShop::AnyPurchaseDone() {
  return ItemShop::PurchaseDone() || Component_NGUI_TimedShopMenu::PurchaseDone() ||
         Component_NGUI_BuildMenu::PurchaseDone;
}

// Reached from both the close button and the back key. The save happens only in a home area and
// only if one of the menus reports a purchase; elsewhere the flags stay set until Show clears
// them.
void Component_NGUI_UberShop::CloseShopClicked() {
  if (GamePlace(Root.Get()).InAHomeArea() && AnyPurchaseDone()) {
    if (SaveAfterPurchase) SaveAfterPurchase();
    // Saved once per purchase, not again at the next close.
    ItemShop::PurchaseDone() = false;
    Component_NGUI_TimedShopMenu::PurchaseDone() = false;
    Component_NGUI_BuildMenu::PurchaseDone = false;
  }
  if (platform::GameObject* window = Window.Get()) window->SetActive(false);
  HideShopTabContent();
  // The false marks the closing; OnClick_OpenShop sends the same event with true.
  QVAnalyticsHelper::SendMemoryStatsEvent(QVAnalyticsHelper::MemoryStatsEventType::shop_opened, false);
}

// The build menu has no container in this window, so it is asked directly, while the other menus
// are judged by their containers' state in the hierarchy.
bool Component_NGUI_UberShop::IsAnyTabVisible() const {
  const auto shows = [](const platform::Handle<platform::GameObject>& container) {
    const platform::GameObject* target = container.Get();
    return target && target->activeInHierarchy();
  };
  return shows(ShopMenu_Container) || Component_NGUI_BuildMenu::IsOpen() || shows(EggMenu_Container) ||
         shows(BoutiqueMenu_Container) || shows(TimedShopMenu_Container);
}

// Closes the content of every tab but leaves the tabs' selection marks and currentTabIndex alone;
// callers change those themselves.
void Component_NGUI_UberShop::HideShopTabContent() {
  SetActive(ShopMenu_Container, false);
  SetActive(EggMenu_Container, false);
  Component_NGUI_BuildMenu::Close();
  SetActive(TimedShopMenu_Container, false);
  SetActive(BoutiqueMenu_Container, false);
}

// Decides which tabs can be opened; the pips, the lock state, clicks and the fallback in Show all
// rely on it. The timed shop needs both a home area and something on offer. An index outside 0 to
// 5, such as a negative one for no tab, is reported as unavailable.
bool Component_NGUI_UberShop::GetIsActiveAtIndex(std::int32_t index) const {
  switch (index) {
    case 0:
      return GamePlace(Root.Get()).InAHomeArea() && !Component_NGUI_TimedShopMenu::smartTimedShopIds().empty();
    case 1:
      return ItemShop::IsEggShopActive();
    case 2:
      return ItemShop::IsShopActive();
    case 3:
      return Component_NGUI_BuildMenu::IsBuildShopActive;
    case 4:
      return true;
    case 5:
      return ItemShop::IsBoutiqueShopActive();
    default:
      return false;
  }
}

std::int32_t Component_NGUI_UberShop::GetPipCountAtIndex(std::int32_t index) const {
  // An unavailable shop may still hold a count, so it is masked to zero here. Index 4 has no case
  // because the gem tab carries no pip.
  if (!GetIsActiveAtIndex(index)) return 0;
  switch (index) {
    case 0:
      return Component_NGUI_TimedShopMenu::TimedShopCount();
    case 1:
      return ItemShop::EggShopCount();
    case 2:
      return ItemShop::ShopCount();
    case 3:
      return Component_NGUI_BuildMenu::BuildShopCount;
    case 5:
      return ItemShop::BoutiqueShopCount();
    default:
      return 0;
  }
}

// Follows GetPipCountAtIndex, but for the egg, chest, build and boutique shops it counts what is
// ready to unlock. RefreshAllPips uses just whether the result is above zero.
std::int32_t Component_NGUI_UberShop::GetNewItemCountAtIndex(std::int32_t index) const {
  if (!GetIsActiveAtIndex(index)) return 0;
  switch (index) {
    case 0:
      return Component_NGUI_TimedShopMenu::TimedShopNewItemCount();
    case 1:
      return ItemShop::EggShopReadyToUnlockCount();
    case 2:
      return ItemShop::ShopReadyToUnlockCount();
    case 3:
      return Component_NGUI_BuildMenu::BuildShopUnlockCount;
    case 5:
      return ItemShop::BoutiqueShopReadyToUnlockCount();
    default:
      return 0;
  }
}

const char* Component_NGUI_UberShop::GetTabName(std::int32_t index) {
  return index >= 0 && index < kTabCount ? kTabNames[index] : "Unknown";
}

// Updates the lock and the pip of each tab in the layout in use. It doesn't show or hide tabs, so
// a boutique tab that is hidden remains hidden.
void Component_NGUI_UberShop::RefreshAllPips() {
  UberShopConfig& config = ActiveConfig();
  for (std::int32_t index = 0; index < kTabCount; ++index) {
    Component_NGUI_UberShop_Tab* tab = config.TabButtons[index].Get();
    if (!tab) continue;
    const bool available = GetIsActiveAtIndex(index);
    tab->SetIsDisabled(!available);
    if (Component_NGUI_ShopButton* pip = tab->Pip.Get(); pip && available) {
      pip->SetPipStatus(GetPipCountAtIndex(index));
      pip->SetNewItemStatus(GetNewItemCountAtIndex(index) > 0);
    }
  }
}

// Adds up the raw counts of the five shops for the HUD button, without the availability test
// GetPipCountAtIndex makes. Counts of 2 timed, 1 build, 3 chest, 0 egg and 1 boutique give 7.
void Component_NGUI_UberShop::GetShopButtonPipCount(std::int32_t& count, std::int32_t& newCount) const {
  count = Component_NGUI_TimedShopMenu::TimedShopCount() + Component_NGUI_BuildMenu::BuildShopCount +
          ItemShop::ShopCount() + ItemShop::EggShopCount() + ItemShop::BoutiqueShopCount();
  // The timed shop's new items count while the daily quest runs; it always does here.
  newCount = Component_NGUI_TimedShopMenu::TimedShopNewItemCount() + Component_NGUI_BuildMenu::BuildShopUnlockCount +
             ItemShop::ShopReadyToUnlockCount() + ItemShop::EggShopReadyToUnlockCount() +
             ItemShop::BoutiqueShopReadyToUnlockCount();
}

// There may be no HUD button, in which case the numbers are dropped.
void Component_NGUI_UberShop::SetHudButtonPips(std::int32_t count, bool newItems) {
  if (HUD_Button_UberShop* button = HUD_Button_UberShop::Instance()) {
    button->SetPipStatus(count);
    button->SetNewItemStatus(newItems);
  }
}

void Component_NGUI_UberShop::OnTabClicked(std::int32_t tabIndex) {
  UiAnalytics::SendUIEvent("UberShop", GetTabName(tabIndex));
  // Set even when the click is then ignored, and held until the end of the next Update, so other
  // code can tell that a tab was just pressed.
  isTabButtonJustClicked = true;
  if (tabIndex == currentTabIndex || !GetIsActiveAtIndex(tabIndex)) return;
  // The old tab loses its mark before the new one is activated. A negative index means that no tab
  // has been opened yet.
  if (currentTabIndex >= 0) SetTabActive(currentTabIndex, false, {});
  SetTabActive(tabIndex, true, "shop_tab");
  if (tabIndex != static_cast<std::int32_t>(ShopTabType::Gem)) {
    currentTabIndex = tabIndex;
    RefreshTimerText();
  }
}

// Deactivating changes the tab's mark and nothing else; the content goes away when the next tab
// opens. Activating also replaces the content, except that the gem tab opens a dialog and isn't
// marked as selected.
void Component_NGUI_UberShop::SetTabActive(std::int32_t tabIndex, bool isActive, const std::string& breadcrumb) {
  const bool gem = tabIndex == static_cast<std::int32_t>(ShopTabType::Gem);
  if (!(gem && isActive))
    if (tabIndex >= 0 && tabIndex < kTabCount)
      if (Component_NGUI_UberShop_Tab* tab = ActiveConfig().TabButtons[tabIndex].Get()) tab->SetSelected(isActive);
  if (!isActive) return;
  if (gem) {
    // Both refusals return before the content is hidden, so a player who can't buy gems keeps the
    // menu they had open under the notice.
    if (!Currencies::CanMakePurchase()) {
      PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                             ScriptLocalization::Get("Script/Dialog_PurchaseFail_NoPurchaseMode_Title"),
                             ScriptLocalization::Get("Script/Dialog_PurchaseFail_NoPurchaseMode_Body")),
                         PopupAdditionMode::STACK);
      return;
    }
    if (!Billing::Ready()) {
      Billing::HandleFailBillingNotReady(PopupAdditionMode::STACK, GamePlace::InWorld() ? "map" : "in_game");
      return;
    }
    HideShopTabContent();
    PopupManager::Show(UberShop::k_premiumShopDialog, PopupAdditionMode::STACK);
    UiAnalytics::SendUIEvent("PremiumCurrencyMenu", "Purchase");
    QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", "storeOpen", "camp");
    return;
  }
  // Whatever was open is closed first, so two menus never overlap in the same place.
  HideShopTabContent();
  if (tabIndex == static_cast<std::int32_t>(ShopTabType::Vavu)) {
    platform::GameObject* container = TimedShopMenu_Container.Get();
    platform::GameObject* grid = TimedShopMenu_Grid.Get();
    if (container && grid) Component_NGUI_TimedShopMenu::MenuButtonPressed(*container, *grid);
    // The root, the preferences hook and the store it returns may each be missing. The menu has
    // already been opened by then and doesn't depend on them.
    if (GameRoot* root = Root.Get(); root && root->Context().Shop().preferences)
      if (IPersistencyService* store = root->Context().Shop().preferences())
        store->SetBool(Component_NGUI_TimedShopMenu::k_seenPreference, true, PreferenceFlush::Now);
    Currencies::UpdateShopPips();
  } else if (tabIndex == static_cast<std::int32_t>(ShopTabType::Egg)) {
    ShopMenuButtonPressed(ShopButtonID::EggShop, breadcrumb);
  } else if (tabIndex == static_cast<std::int32_t>(ShopTabType::Chest)) {
    ShopMenuButtonPressed(ShopButtonID::ChestShop, breadcrumb);
  } else if (tabIndex == static_cast<std::int32_t>(ShopTabType::Build)) {
    Component_NGUI_BuildMenu::Open();
  } else if (tabIndex == static_cast<std::int32_t>(ShopTabType::Boutique)) {
    ShopMenuButtonPressed(ShopButtonID::BoutiqueShop, breadcrumb);
  }
}

// --- The item shops

platform::GameObject* Component_NGUI_UberShop::GridOf(ShopButtonID shop) const {
  // Shops without a grid in this window give null, so a caller has to test the result before
  // filling it.
  switch (shop) {
    case ShopButtonID::ChestShop:
      return ShopMenu_Grid.Get();
    case ShopButtonID::EggShop:
      return EggMenu_Grid.Get();
    case ShopButtonID::BoutiqueShop:
      return BoutiqueMenu_Grid.Get();
    default:
      return nullptr;
  }
}

platform::GameObject* Component_NGUI_UberShop::ContainerOf(ShopButtonID shop) const {
  switch (shop) {
    case ShopButtonID::ChestShop:
      return ShopMenu_Container.Get();
    case ShopButtonID::EggShop:
      return EggMenu_Container.Get();
    case ShopButtonID::BoutiqueShop:
      return BoutiqueMenu_Container.Get();
    default:
      return nullptr;
  }
}

// The chest and boutique shops are both answered from ShopMenu_BG. That works because Build gives
// all three backgrounds the same height, 320; giving the boutique its own height would mean
// looking up its own sprite here.
int Component_NGUI_UberShop::MenuBackgroundHeight(ShopButtonID shop) const {
  const platform::UISprite* background = shop == ShopButtonID::EggShop ? EggMenu_BG.Get() : ShopMenu_BG.Get();
  return background ? background->height() : 0;
}

// An empty item list means the cards haven't been made, so they are created; otherwise the
// existing ones are updated in place. Either way the menu is then sorted and shown by
// TriggerShopMenu_Finalize.
void Component_NGUI_UberShop::ShopMenuButtonPressed(ShopButtonID shop, const std::string& /*breadcrumb*/) {
  ItemShop::s_mostRecentShopButton() = shop;
  const ItemShop::ItemList* list = ItemShop::ItemsOf(shop);
  if (list && list->empty())
    AddAllMenuItems(shop);
  else
    ItemShop::UpdateAllMenuItems(shop);
  TriggerShopMenu_Finalize(shop);
}

void Component_NGUI_UberShop::AddAllMenuItems(ShopButtonID shop) {
  ItemShop::ItemList* list = ItemShop::ItemsOf(shop);
  if (!list) return;
  // Has to come before the cards are added, as it would otherwise remove them again.
  ClearGrid();
  if (platform::GameObject* grid = GridOf(shop))
    ItemShop::AddAllMenuItems_FilterAndAdd(*grid, *list, shop, ItemShop::SpendTypeOf(shop));
}

// Puts the cards in order while the container is still hidden and then shows it. A shop without an
// item list is left closed.
void Component_NGUI_UberShop::TriggerShopMenu_Finalize(ShopButtonID shop) {
  ItemShop::ItemList* list = ItemShop::ItemsOf(shop);
  if (!list) return;
  ItemShop::ReorderItems(GridOf(shop), *list);
  SetActive(platform::Handle<platform::GameObject>(ContainerOf(shop)), true);
  // The player has followed the banner's prompt once the egg shop is open, so it is taken down.
  if (shop == ShopButtonID::EggShop) HUD_Button_UberShop::ShowCoinsBanner(false);
  const ShopV2Services& game = ItemShop::Services().candidates;
  // The tutorial moves from 1 to 2 and from no other state, so opening the shop before or after
  // that step leaves its progress alone. Both hooks are needed, as the state is read and then
  // written.
  constexpr std::int32_t kShowShopButton = 1;
  constexpr std::int32_t kShopIsOpen = 2;
  if (game.challengeShopTutorialState && game.setChallengeShopTutorialState &&
      game.challengeShopTutorialState() == kShowShopButton)
    game.setChallengeShopTutorialState(kShopIsOpen);
}

void Component_NGUI_UberShop::ClearGrid() {
  // Each menu has its own grid: every grid the window fills is emptied before a rebuild.
  for (platform::GameObject* grid : {ShopMenu_Grid.Get(), EggMenu_Grid.Get(), BoutiqueMenu_Grid.Get()}) {
    if (!grid) continue;
    // Takes the first child until none is left, which relies on Destroy detaching the child
    // immediately; with a deferred removal the count would never fall and the loop wouldn't end.
    while (grid->transform().childCount() > 0)
      platform::UIToolkit::Destroy(&grid->transform().GetChild(0)->gameObject());
    if (auto* layout = grid->GetComponent<platform::UIGrid>()) layout->Reposition();
  }
  ItemShop::SceneChangeCleanup();
}

void Component_NGUI_UberShop::RefreshTimerText() {
  // The Vavu tab's timer is the daily quest's refresh; overdue or without the quest it reads zero.
  UberShopConfig& config = ActiveConfig();
  // Just the open tab's label is written, since the other tab's timer is of no use until it is
  // opened.
  if (currentTabIndex == static_cast<std::int32_t>(ShopTabType::Boutique)) {
    const auto& left = GameContext::FeaturesOf(Root.Get()).boutique.secondsUntilExpires;
    // A missing hook and a time already past both show as zero, so the countdown never turns
    // negative.
    const std::int64_t seconds = left ? std::max<std::int64_t>(left(), 0) : 0;
    if (platform::UILabel* text = config.BoutiqueCountdownText.Get())
      text->SetText(TextFormat::Format(ScriptLocalization::Get("Script/Boutique_Closes_In"),
                                       {"\n" + UberShop::FormatTime(std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(seconds)))}));
  }
  if (currentTabIndex == static_cast<std::int32_t>(ShopTabType::Vavu))
    if (platform::UILabel* text = config.VavuCountdownText.Get()) {
      GameRoot* root = Root.Get();
      const IDailyQuestManager* quest = root ? root->DailyQuest() : nullptr;
      // No quest and no scheduled refresh both give 0, and the outer limit handles an overdue one:
      // -30 seconds also becomes 0.
      const std::int64_t seconds = std::max<std::int64_t>(quest ? quest->SecondsUntilNextRefresh().value_or(0) : 0, 0);
      text->SetText(UberShop::FormatTime(std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(seconds))));
    }
}

// Keeps the boutique tab's visibility in line with whether the boutique is running. Update calls
// it at each refresh, so it compares with the tab's own active flag and avoids repeating work when
// nothing has changed.
void Component_NGUI_UberShop::RefreshBoutiqueTab() {
  Component_NGUI_UberShop_Tab* tab = ActiveConfig().TabButtons[5].Get();
  if (!tab) return;
  const auto& isActive = GameContext::FeaturesOf(Root.Get()).boutique.isActive;
  const bool active = isActive && isActive();
  const bool shown = tab->gameObject().activeSelf();
  if (GamePlace(Root.Get()).InLevelOrHome()) {
    // While the player is on this tab it isn't taken away, even if the boutique has just closed;
    // it can disappear at a refresh after they move to another tab.
    if (currentTabIndex == static_cast<std::int32_t>(ShopTabType::Boutique)) {
      if (!shown) EnableBoutiqueTab();
      return;
    }
    // Without this test the speech text and all pips would be redone at each refresh.
    if (shown == active) return;
    if (!active)
      tab->gameObject().SetActive(false);
    else
      EnableBoutiqueTab();
    return;
  }
  // On the world map a running boutique shows its tab disabled.
  if (active) {
    // Locked but visible: the boutique is advertised on the map, where it can't be opened.
    tab->SetIsDisabled(true);
    tab->gameObject().SetActive(true);
  } else if (shown) {
    tab->gameObject().SetActive(false);
  }
}

// Fills in the speech text before the tab appears. The final RefreshAllPips has the last word on
// the lock: if the item shop doesn't report the boutique as active, the tab is disabled again.
void Component_NGUI_UberShop::EnableBoutiqueTab() {
  Component_NGUI_UberShop_Tab* tab = ActiveConfig().TabButtons[5].Get();
  if (!tab) return;
  const auto& speech = GameContext::FeaturesOf(Root.Get()).boutique.speechKey1;
  if (platform::UILabel* text = ActiveConfig().BoutiqueSpeech1Text.Get(); text && speech)
    text->SetText(ScriptLocalization::Get(speech()));
  tab->SetIsDisabled(false);
  tab->gameObject().SetActive(true);
  RefreshAllPips();
}

void Component_NGUI_UberShop::Update() {
  if (IsActiveInScene()) {
    const float now = static_cast<float>(engine().clock().time());
    // The refresh is spaced by k_refreshSeconds because the countdown text doesn't need to change
    // on each frame.
    if (now > _nextUpdateTime) {
      RefreshTimerText();
      RefreshBoutiqueTab();
      _nextUpdateTime = now + k_refreshSeconds;
    }
  }
  // Outside the visibility test on purpose of the flag's lifetime: it is cleared on each Update,
  // whether or not the window is open.
  isTabButtonJustClicked = false;
}

// --- The HUD button

void HUD_Button_UberShop::Awake() { s_instance = this; }

void HUD_Button_UberShop::Start() {
  // The hook is optional, and without it the button uses the old icon. The two state names must
  // match those given to the switch in Build.
  const auto& tabbed = UberShop::Hooks().tabbedShopEnabled;
  UIUtils::SafeSetState(ShopIconSwitch, tabbed && tabbed() ? "new" : "old");
}

void HUD_Button_UberShop::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

// Static, like the two banner functions below, so callers need no reference to the button; all
// three do nothing when no HUD button exists.
void HUD_Button_UberShop::ShowShopButton(bool show) {
  if (s_instance) s_instance->gameObject().SetActive(show);
}
void HUD_Button_UberShop::ShowCoinsBanner(bool show) {
  if (s_instance) SetActive(s_instance->SpendCoinsBanner, show);
}
void HUD_Button_UberShop::ShowBricksBanner(bool show) {
  if (s_instance) SetActive(s_instance->SpendBricksBanner, show);
}

// Asks UberShop to open the shop and doesn't touch the window itself. The breadcrumb "shop_hud"
// tells this entry apart from a change of tab, which passes "shop_tab".
void HUD_Button_UberShop::OnClick_OpenShop() {
  UiAnalytics::SendUIEvent("", "UberShop");
  QVAnalyticsHelper::SendMemoryStatsEvent(QVAnalyticsHelper::MemoryStatsEventType::shop_opened, true);
  UberShop::OpenShop("shop_hud");
}

// --- Building

void Component_NGUI_UberShop::Build(platform::Engine& engine, platform::GameObject& hud, const GameRootLink& root) {
  Component_NGUI_TimedShopMenu::RegisterTemplates(engine);
  Component_NGUI_ShopMenu::RegisterTemplates(engine);
  RegisterShopSmallDialogTemplates(engine);

  // The HUD's shop button, in the lower left corner of the safe area, below the board (the lower right
  // corner holds the scroll lock).
  platform::GameObject& container = template_pieces::ToolkitChild(hud, "UberShopContainer", 0.0f, 0.0f);
  platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(container)->gameObject();
  platform::GameObject& shopButton = Sprite(container, "HUD_Button_UberShop", 0.0f, 0.0f, 140, 140);
  {
    // Left and right are both tied to the frame's left edge, at 20 and 140, and bottom and top to
    // its lower edge likewise. The button therefore measures 120 x 120 whatever the size passed
    // above, which is why AddPip is given 120.
    auto* sprite = shopButton.GetComponent<platform::UISprite>();
    sprite->SetAnchor(platform::UIWidget::Edge::Left, &safeArea, 0.0f, 20.0f);
    sprite->SetAnchor(platform::UIWidget::Edge::Right, &safeArea, 0.0f, 140.0f);
    sprite->SetAnchor(platform::UIWidget::Edge::Bottom, &safeArea, 0.0f, 20.0f);
    sprite->SetAnchor(platform::UIWidget::Edge::Top, &safeArea, 0.0f, 140.0f);
  }
  safeArea.transform().SetAsLastSibling();
  platform::UIToolkit::AddWidgetCollider(shopButton);
  auto* hudButton = shopButton.AddComponent<HUD_Button_UberShop>();
  hudButton->Root = root;
  shopButton.AddComponent<platform::UIButton>()->onClick().AddListener(
      template_pieces::Bound<&HUD_Button_UberShop::OnClick_OpenShop>(hudButton));
  AddPip(*hudButton, shopButton, 120, true);
  {
    auto* icons = shopButton.AddComponent<StateSwitch>();
    platform::GameObject& iconNew = Sprite(shopButton, "Icon_New", 0.0f, 0.0f, 86, 86);
    platform::GameObject& iconOld = Sprite(shopButton, "Icon_Old", 0.0f, 0.0f, 86, 86);
    // Each state lists the objects shown for it; HUD_Button_UberShop::Start picks one by name.
    icons->States = {StateSwitch::StateContainer{"new", {&iconNew}}, StateSwitch::StateContainer{"old", {&iconOld}}};
    hudButton->ShopIconSwitch = icons;
  }
  // The banners stand beside the button, towards the screen's middle.
  platform::GameObject& coins = Sprite(shopButton, "SpendCoinsBanner", 130.0f, 0.0f, 140, 40);
  coins.SetActive(false);
  hudButton->SpendCoinsBanner = &coins;
  platform::GameObject& bricks = Sprite(shopButton, "SpendBricksBanner", 130.0f, 40.0f, 140, 40);
  bricks.SetActive(false);
  hudButton->SpendBricksBanner = &bricks;

  // The hub and its window.
  platform::GameObject& hub = template_pieces::ToolkitChild(hud, kObjectName, 0.0f, 0.0f);
  // The component sits on the hub and not on the window, so hiding the window to close the shop
  // leaves the component's own object active.
  auto* shop = hub.AddComponent<Component_NGUI_UberShop>();
  shop->Root = root;
  platform::GameObject& window = template_pieces::ToolkitChild(hub, kWindowName, 0.0f, 0.0f);
  shop->Window = &window;
  // Counted as a dialog while open, so the game's own back-key step (leaving the camp) waits for it.
  window.AddComponent<ModalDialogCounter>();
  // The back key takes the same path as the close button, including the save after a purchase. The
  // handle covers the case where the shop is gone when the callback runs.
  window.AddComponent<CloseWithBackButton>()->HideCallback = [link = platform::Handle<Component_NGUI_UberShop>(shop)] {
    if (Component_NGUI_UberShop* owner = link.Get()) owner->CloseShopClicked();
  };
  // The centre lies at 165 - 10 - 22 = 133, which leaves the button's right edge at 155, 10 units
  // inside the sheet.
  Button(window, "CloseButton", kSheetWidth * 0.5f - 10.0f - kCloseSize * 0.5f, kTopLineY,
         template_pieces::Bound<&Component_NGUI_UberShop::CloseShopClicked>(shop))
      .GetComponent<platform::UISprite>()
      ->SetDimensions(kCloseSize, kCloseSize);
  const auto menu = [&window](const char* name) {
    platform::GameObject& menuContainer = template_pieces::ToolkitChild(window, name, 0.0f, kMenuY);
    // Menus begin hidden and are shown by their tabs, so opening the window doesn't flash all of
    // them.
    menuContainer.SetActive(false);
    return &menuContainer;
  };
  // The item menus: a background the purchases are placed above, and a grid of rows.
  const auto itemMenu = [&menu](const char* name, const char* background, const char* gridName,
                                platform::Handle<platform::GameObject>& container,
                                platform::Handle<platform::UISprite>& backgroundSprite,
                                platform::Handle<platform::GameObject>& gridObject) {
    platform::GameObject* menuContainer = menu(name);
    container = menuContainer;
    auto* sprite = Sprite(*menuContainer, background, 0.0f, 0.0f, kSheetWidth, kMenuBackgroundHeight)
                       .GetComponent<platform::UISprite>();
    backgroundSprite = sprite;
    // The origin is the centre of the first card: columns fall at -105, 0 and 105, centred on the
    // menu, and rows at 80 and -70.
    platform::GameObject& itemGrid = template_pieces::ToolkitChild(*menuContainer, gridName, -kCardPitchX, kFirstCardY);
    auto* itemLayout = itemGrid.AddComponent<platform::UIGrid>();
    itemLayout->cellWidth = kCardPitchX;
    itemLayout->cellHeight = kCardPitchY;
    itemLayout->maxPerLine = 3;
    gridObject = &itemGrid;
  };
  itemMenu("ShopMenu_Container", "ShopMenu_BG", "ShopMenu_Grid", shop->ShopMenu_Container, shop->ShopMenu_BG,
           shop->ShopMenu_Grid);
  itemMenu("EggMenu_Container", "EggMenu_BG", "EggMenu_Grid", shop->EggMenu_Container, shop->EggMenu_BG,
           shop->EggMenu_Grid);
  itemMenu("BoutiqueMenu_Container", "BoutiqueMenu_BG", "BoutiqueMenu_Grid", shop->BoutiqueMenu_Container,
           shop->BoutiqueMenu_BG, shop->BoutiqueMenu_Grid);
  platform::GameObject* timed = menu("TimedShopMenu_Container");
  shop->TimedShopMenu_Container = timed;
  platform::GameObject& grid = template_pieces::ToolkitChild(*timed, "TimedShopMenu_Grid", -kCardPitchX, kFirstCardY);
  auto* layout = grid.AddComponent<platform::UIGrid>();
  layout->cellWidth = kCardPitchX;
  layout->cellHeight = kCardPitchY;
  layout->maxPerLine = 3;
  shop->TimedShopMenu_Grid = &grid;

  // The two layouts, each with its six tabs.
  const auto layoutOf = [&](UberShopConfig& config, const char* name) {
    platform::GameObject& root = template_pieces::ToolkitChild(window, name, 0.0f, 0.0f);
    config.RootObjects.emplace_back(&root);
    // Starts at -54 x 5 / 2 = -135, so the six tab centres run from -135 to 135 and are centred on
    // the sheet.
    platform::GameObject& tabs =
        template_pieces::ToolkitChild(root, "TabButtons", -kTabPitch * (kTabCount - 1) * 0.5f, kTabsY);
    for (std::int32_t index = 0; index < kTabCount; ++index) {
      const std::string tabName = std::string("Tab_") + kTabNames[index];
      platform::GameObject& tabObject =
          Sprite(tabs, tabName.c_str(), kTabPitch * static_cast<float>(index), 0.0f, kTabWidth, kTabHeight);
      platform::UIToolkit::AddWidgetCollider(tabObject);
      auto* tab = tabObject.AddComponent<Component_NGUI_UberShop_Tab>();
      tab->SelectedSprite = &Sprite(tabObject, "SelectedSprite", 0.0f, 0.0f, kTabWidth, kTabHeight);
      tab->Arrow = &Sprite(tabObject, "Arrow", 0.0f, -kTabHeight * 0.5f - 6.0f, 14, 10);
      tab->LockedContainer = &Sprite(tabObject, "LockedContainer", 0.0f, 0.0f, 24, 24);
      tab->Icon = &Sprite(tabObject, "Icon", 0.0f, 0.0f, 34, 34);
      // The gem tab gets neither a pip nor sashes. Their handles stay empty, which RefreshAllPips
      // and SetSelected tolerate.
      if (index != static_cast<std::int32_t>(ShopTabType::Gem)) {
        auto* pip = tabObject.AddComponent<Component_NGUI_ShopButton>();
        AddPip(*pip, tabObject, kTabWidth, false);
        tab->Pip = pip;
        tab->NewItemSashSelected = &Sprite(tabObject, "NewItemSashSelected", 0.0f, -kTabHeight * 0.4f, 40, 10);
        tab->NewItemSashDeselected = &Sprite(tabObject, "NewItemSashDeselected", 0.0f, -kTabHeight * 0.4f, 40, 10);
      }
      // The index is captured by value, so each tab's listener keeps its own number after the loop
      // has moved on.
      tabObject.AddComponent<platform::UIButton>()->onClick().AddListener(
          [link = platform::Handle<Component_NGUI_UberShop>(shop), index] {
            if (Component_NGUI_UberShop* owner = link.Get()) owner->OnTabClicked(index);
          });
      config.TabButtons[index] = tab;
    }
    // Placed at the left end of the line that has the close button at its right end, and hidden
    // until Show finds that purchases are barred.
    platform::GameObject& lock = Sprite(root, "LockIcon", -kSheetWidth * 0.5f + 24.0f, kTopLineY, 24, 24);
    lock.SetActive(false);
    config.LockIcon = &lock;
    const auto line = [&root](const char* name, float y) {
      platform::UILabel* label = Label(root, name, -20.0f, y);
      label->SetDimensions(220, 18);
      return label;
    };
    config.VavuCountdownText = line("VavuCountdownText", kTopLineY);
    config.BoutiqueCountdownText = line("BoutiqueCountdownText", kTopLineY);
    config.BoutiqueSpeech1Text = line("BoutiqueSpeech1Text", kTopLineY + 22.0f);
  };
  layoutOf(shop->AspectDefault, "AspectDefault");
  layoutOf(shop->Aspect4x3, "Aspect4x3");
  const bool is4x3 = UIPanelManager::DeviceAspectRatio() == AspectRatio::Aspect4x3;
  // Runs after both layouts are filled, because it works on the roots and tabs stored in them.
  // Exactly one of the two calls activates its layout.
  shop->InitConfig(shop->AspectDefault, !is4x3);
  shop->InitConfig(shop->Aspect4x3, is4x3);
  // Hidden last, once everything inside is in place; Show turns it on again.
  window.SetActive(false);
}

}  // namespace ashvale
