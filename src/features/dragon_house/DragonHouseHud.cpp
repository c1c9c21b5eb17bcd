/*
 * Shows and hides the controls laid over the dragon house board, answers their taps, and builds
 * the object tree they stand in. The components keep no item data of their own: they react to
 * events from the house's bus, or look at the house's state each frame, and switch containers on
 * or off, while DragonHouseManager holds the basket, the tutorial record and the configuration.
 * Each subscriber remembers the bus it registered on, and removes its listeners only if that bus
 * is still the current one. The template code at the end supplies the handles and click listeners
 * the components depend on, and leaves the parts they toggle inactive until one of them decides
 * otherwise.
 */
#include "features/dragon_house/DragonHouseHud.h"

#include <string>

#include "board/CustomCallServices.h"
#include "board/Tween.h"
#include "economy/Currencies.h"
#include "features/dragon_house/Component_MoodPointsBar.h"
#include "features/dragon_house/DragonHouseInventoryUI.h"
#include "features/dragon_house/DragonHouse_Component_Basket.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/hud/HUD_CurrencyButtons.h"
#include "game/tips/table/GameTipTypeID.h"
#include "game/tips/table/TomeTipManager.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/FullscreenController.h"
#include "ui/widgets/UIUtils.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using Events = SystemEventManager<SystemEventType>;
using Listener = Events::SystemEventListener;
using Handler = FullscreenController::Handler;

// Asked anew at each call instead of being stored, so the handlers below follow the area the
// player is in at that moment.
bool InHouse() {
  return DragonHouseManager::Services().InADragonHouseArea();
}

// The dividing line of the tutorial: until this record is set the dust tip may show and the
// inventory button leads to the gacha tab; once it is set the button opens the menu in the
// ordinary way and Show leaves the arrow off.
bool DidPurchaseRiggedGacha() {
  return DragonHouseManager::TutorialRecord().DidPurchaseRiggedGacha;
}

}  // namespace

// --- DragonHouse_Component_Basket_HUD

Logger& DragonHouse_Component_Basket_HUD::Log() {
  // Bound on the first call and reused by later ones, so the factory is asked once.
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouse_Component_Basket_HUD");
  return logger;
}

void DragonHouse_Component_Basket_HUD::Awake() {
  _instance = this;
  Subscribe();
  UIUtils::SafeSetActive(BasketTooltipContainer, false);
}

void DragonHouse_Component_Basket_HUD::OnDestroy() {
  Unsubscribe();
  // Only the current holder clears the handle. If a second HUD awakes before this one is
  // destroyed, it has already taken the handle over, and Instance() must go on returning it.
  if (_instance.Get() == this) _instance.Reset();
}

void DragonHouse_Component_Basket_HUD::Subscribe() {
  // Earlier registrations are dropped first, so a repeated call starts from nothing instead of
  // adding to them.
  Unsubscribe();
  if (Events* bus = DragonHouseManager::Services().EventBus()) {
    // The same three types are listed in Unsubscribe. A type added here must be added there too,
    // or its listener would keep pointing at this component after its destruction.
    for (const SystemEventType type :
         {SystemEventType::DragonHouseBasketItemPurchased, SystemEventType::DragonHouseBasketItemInserted,
          SystemEventType::DragonHouseBasketItemRemoved})
      bus->Subscribe(type, Listener::Bind<&DragonHouse_Component_Basket_HUD::OnBasketChanged>(this));
    m_bus = bus;
  }
  // Registered even when there is no event bus, which is why it has a flag of its own beside
  // m_bus.
  FullscreenController::ListenForFullscreen(Handler::Bind<&DragonHouse_Component_Basket_HUD::HideOnPopupOpen>(this),
                                            Handler::Bind<&DragonHouse_Component_Basket_HUD::ShowOnPopupClose>(this));
  m_listeningForFullscreen = true;
}

void DragonHouse_Component_Basket_HUD::Unsubscribe() {
  // The stored pointer is compared before it is used. If the services have moved to another bus,
  // or have none, the old one may no longer exist, so it is not dereferenced and its listeners are
  // simply forgotten.
  if (m_bus && m_bus == DragonHouseManager::Services().EventBus())
    for (const SystemEventType type :
         {SystemEventType::DragonHouseBasketItemPurchased, SystemEventType::DragonHouseBasketItemInserted,
          SystemEventType::DragonHouseBasketItemRemoved})
      m_bus->Unsubscribe(type, Listener::Bind<&DragonHouse_Component_Basket_HUD::OnBasketChanged>(this));
  m_bus = nullptr;
  // The handlers are bound afresh for removal, so they must name the same two methods and the same
  // object, in the same order, as in Subscribe.
  if (m_listeningForFullscreen)
    FullscreenController::StopListeningForFullscreen(
        Handler::Bind<&DragonHouse_Component_Basket_HUD::HideOnPopupOpen>(this),
        Handler::Bind<&DragonHouse_Component_Basket_HUD::ShowOnPopupClose>(this));
  m_listeningForFullscreen = false;
}

// Purchases, insertions and removals can share this handler because the event's contents are not
// used: the whole basket is drawn again from its current state.
void DragonHouse_Component_Basket_HUD::OnBasketChanged(Events::SystemEvent event) {
  (void)event;
  RenderBasket();
}

void DragonHouse_Component_Basket_HUD::RenderBasket() {
  if (DragonHouse_Component_Basket* basket = _basket.Get()) basket->RenderBasket();
}

void DragonHouse_Component_Basket_HUD::HideOnPopupOpen() {
  if (InHouse()) UIUtils::SafeSetActive(BasketContainer, false);
}

// The area check matters most here: without it, closing a dialog outside the house would bring up
// the container that Update has hidden there.
void DragonHouse_Component_Basket_HUD::ShowOnPopupClose() {
  if (InHouse()) UIUtils::SafeSetActive(BasketContainer, true);
}

void DragonHouse_Component_Basket_HUD::Update() {
  // Waits for the first frame in the level state, then does its work once. The flag is never
  // cleared, so whether the player is in the house is decided on that frame, and later frames
  // return at once.
  if (m_setUp || !DragonHouseManager::Services().InLevelState()) return;
  m_setUp = true;
  if (InHouse()) {
    RenderBasket();
    UIUtils::SafeSetText(BasketTooltipText.Get(), ScriptLocalization::Get("Dialogs/DH_Room_Nospace_Body"));
    // A full-screen dialog may already be open on this frame, with no further opening call to
    // come. Asking for the current state keeps the basket from appearing over it; ShowOnPopupClose
    // brings it up afterwards.
    UIUtils::SafeSetActive(BasketContainer, !FullscreenController::IsFullscreenEnabled());
  } else {
    UIUtils::SafeSetActive(BasketContainer, false);
  }
}

// The basket is counted on both sides of the flush, because the result alone doesn't say how many
// items were placed. With 5 before and 3 after, the log reports 2 of 5 and no tooltip appears,
// even if the result is BoardTooFull. With 5 before and 5 after, that same result brings up the
// tooltip.
void DragonHouse_Component_Basket_HUD::BT_BasketTap() {
  const std::int64_t before = DragonHouseManager::GetBasketItemCount();
  const DropLootResult result = DragonHouseManager::FlushBasket();
  const std::int64_t after = DragonHouseManager::GetBasketItemCount();
  platform::EngineLog::Log("Dragon house: the basket button places " + std::to_string(before - after) + " of " +
                           std::to_string(before) + " items (result " + std::to_string(static_cast<int>(result)) + ")");
  if (result == DropLootResult::BoardTooFull && after == before) UIUtils::SafeSetActive(BasketTooltipContainer, true);
  // Drawn again whatever the result, without waiting for a basket event to do it.
  RenderBasket();
}

// Within this class the tooltip, once raised by a tap, stays up until it is dismissed here; no
// timer takes it down.
void DragonHouse_Component_Basket_HUD::BT_BasketTooltipDismiss() {
  UIUtils::SafeSetActive(BasketTooltipContainer, false);
}

void DragonHouse_Component_Basket_HUD::BT_OpenInventoryBrowser() {
  if (DragonHouseInventoryUI* browser = DragonHouseInventoryUI::Instance()) browser->OpenUI();
}

// --- DragonHouseInventoryHUD

void DragonHouseInventoryHUD::Awake() {
  s_instance = this;
}

void DragonHouseInventoryHUD::OnDestroy() {
  // When OnDisable has already run, m_bus is null and this second call does nothing.
  Unsubscribe();
  if (s_instance.Get() == this) s_instance.Reset();
}

// Listens only while enabled, unlike the basket's HUD, which subscribes in Awake and stays
// registered until it is destroyed. The leading Unsubscribe keeps one enabling from piling its
// listeners on another's.
void DragonHouseInventoryHUD::OnEnable() {
  Unsubscribe();
  if (Events* bus = DragonHouseManager::Services().EventBus()) {
    bus->Subscribe(SystemEventType::CurrencyChanged, Listener::Bind<&DragonHouseInventoryHUD::OnCurrencyChanged>(this));
    bus->Subscribe(SystemEventType::DragonHouseGachaBought,
                   Listener::Bind<&DragonHouseInventoryHUD::OnGachaBought>(this));
    bus->Subscribe(SystemEventType::DragonHouseInventoryUpdated,
                   Listener::Bind<&DragonHouseInventoryHUD::OnInventoryUpdated>(this));
    m_bus = bus;
  }
}

void DragonHouseInventoryHUD::OnDisable() {
  Unsubscribe();
}

void DragonHouseInventoryHUD::Unsubscribe() {
  if (m_bus && m_bus == DragonHouseManager::Services().EventBus()) {
    m_bus->Unsubscribe(SystemEventType::CurrencyChanged,
                       Listener::Bind<&DragonHouseInventoryHUD::OnCurrencyChanged>(this));
    m_bus->Unsubscribe(SystemEventType::DragonHouseGachaBought,
                       Listener::Bind<&DragonHouseInventoryHUD::OnGachaBought>(this));
    m_bus->Unsubscribe(SystemEventType::DragonHouseInventoryUpdated,
                       Listener::Bind<&DragonHouseInventoryHUD::OnInventoryUpdated>(this));
  }
  // Cleared whether or not listeners were removed, so a pointer to a replaced bus is not kept.
  m_bus = nullptr;
}

// Reads the button's own active flag and not its parents', so it can be true while an inactive
// ancestor keeps the button off the screen.
bool DragonHouseInventoryHUD::IsVisible() const {
  const platform::GameObject* button = _button.Get();
  return button && button->activeSelf();
}

// Also the object's own flag alone. Hide switches off the button but leaves the arrow's flag as it
// was, so this can be true while the button, the arrow's parent, is hidden.
bool DragonHouseInventoryHUD::ArrowVisible() const {
  const platform::GameObject* arrow = _tutorialArrow.Get();
  return arrow && arrow->activeSelf();
}

std::int32_t DragonHouseInventoryHUD::InventoryVisibilityDustThreshold() {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  return config && config->Tutorial ? config->Tutorial->InventoryVisibilityDustThreshold : 0;
}

// There are three outcomes in the house. With the rigged gacha bought, the button shows without
// its arrow; with only the dust tip seen, both show; with neither, nothing is changed, so a button
// still in its initial state remains hidden. Outside the house the call is ignored.
void DragonHouseInventoryHUD::Show() {
  if (!InHouse()) return;
  if (DidPurchaseRiggedGacha()) {
    UIUtils::SafeSetActive(_button, true);
    UIUtils::SafeSetActive(_tutorialArrow, false);
  } else if (TomeTipManager::EverShown(GameTipTypeID::SD_HomeDustBunnies)) {
    UIUtils::SafeSetActive(_button, true);
    UIUtils::SafeSetActive(_tutorialArrow, true);
  }
}

void DragonHouseInventoryHUD::Hide() {
  UIUtils::SafeSetActive(_button, false);
}

void DragonHouseInventoryHUD::OnClick_OpenInventory() {
  platform::EngineLog::Log("Dragon house: the inventory button opens the menu");
  // Before the tutorial purchase the Gacha tab is named outright; afterwards the manager's
  // OpenMenu decides how the menu opens.
  if (DidPurchaseRiggedGacha())
    DragonHouseManager::OpenMenu();
  else
    DragonHouseMenu_Manager::OpenMenu(DragonHouseMenu_Manager::TabType::Gacha, false, std::string());
}

void DragonHouseInventoryHUD::OnInventoryUpdated(Events::SystemEvent event) {
  (void)event;
  // Checked first because PunchScale takes a reference, and the handle yields null once the button
  // is gone.
  if (platform::GameObject* button = _button.Get()) Tween::PunchScale(*button, "PunchInventory");
}

// Takes the arrow down on any gacha purchase, without asking whether it was the rigged one. The
// next Show decides again from the tutorial record.
void DragonHouseInventoryHUD::OnGachaBought(Events::SystemEvent event) {
  (void)event;
  UIUtils::SafeSetActive(_tutorialArrow, false);
}

// Each currency change, of whatever currency, leads to a fresh look at the dust balance. With a
// threshold of 100, a change that leaves 80 dust stops at the second check, while one that leaves
// 120 goes on to the tip. The button isn't touched here: it is Show that reads whether the tip has
// been seen. The result of ShowGameTip decides only whether the line is logged.
void DragonHouseInventoryHUD::OnCurrencyChanged(Events::SystemEvent event) {
  (void)event;
  if (!InHouse() || DidPurchaseRiggedGacha()) return;
  if (!Currencies::CanAfford(CurrencyID::Dust, InventoryVisibilityDustThreshold())) return;
  if (TomeTipManager::ShowGameTip(GameTipTypeID::SD_HomeDustBunnies))
    platform::EngineLog::Log("Dragon house: the dust threshold shows the dust-bunny tip");
}

// --- Templates

namespace {

using template_pieces::Bound;
using template_pieces::ToolkitChild;

// The common base for button depths: the tooltip's Dismiss adds 1 and the browser's row buttons
// add 2, which gives 31 and 32.
constexpr int kDepth = 30;

platform::GameObject& ToolkitButton(platform::GameObject& parent, const char* name, float x, float y, int width,
                                    int height, platform::SerialEvent<>::Listener onClick, int depth = kDepth) {
  platform::GameObject& button = ToolkitChild(parent, name, x, y);
  auto* sprite = button.AddComponent<platform::UISprite>();
  sprite->SetDepth(depth);
  sprite->SetDimensions(width, height);
  // Comes after the sprite has its size, since the call receives only the object and has nothing
  // else to take an extent from.
  platform::UIToolkit::AddWidgetCollider(button);
  button.AddComponent<platform::UIButton>()->onClick().AddListener(onClick);
  return button;
}

// A toolkit button held to the HUD's safe-area frame: its four edges from one corner of the frame
// (horizontal 0 its left edge, 1 its right; vertical 0 its bottom, 1 its top).
platform::GameObject& AnchoredButton(platform::GameObject& parent, platform::GameObject& safeArea, const char* name,
                                     float horizontal, float left, float right, float vertical, float bottom, float top,
                                     platform::SerialEvent<>::Listener onClick) {
  platform::GameObject& button = ToolkitChild(parent, name, 0.0f, 0.0f);
  auto* sprite = button.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDepth);
  sprite->SetCornerAnchors(&safeArea, horizontal, left, right, vertical, bottom, top);
  platform::UIToolkit::AddWidgetCollider(button);
  button.AddComponent<platform::UIButton>()->onClick().AddListener(onClick);
  return button;
}

platform::TextLabel* Label(platform::GameObject& parent, const char* name) {
  return parent.engine().CreateGameObject(name, &parent.transform())->AddComponent<platform::TextLabel>();
}

// Each name is checked separately, so a repeated call registers nothing twice and a template
// already present under either name is kept.
void RegisterRowTemplates(platform::Engine& engine) {
  if (!engine.HasTemplate(DragonHouseInventoryScrollItemSet::k_templateName))
    engine.RegisterTemplate(DragonHouseInventoryScrollItemSet::k_templateName, [](platform::GameObject& root) {
      // Added before the button, whose click listener is bound to this pointer.
      auto* row = root.AddComponent<DragonHouseInventoryScrollItemSet>();
      ToolkitButton(root, "SelectButton", 0.0f, 0.0f, 280, 60,
                    Bound<&DragonHouseInventoryScrollItemSet::OnClick_SelectItemSet>(row), kDepth + 2);
      row->TextTitle = Label(root, "TextTitle");
      platform::GameObject& highlight = ToolkitChild(root, "Highlight", 0.0f, 0.0f);
      highlight.SetActive(false);
      row->Highlight = &highlight;
    });
  if (!engine.HasTemplate(DragonHouseInventoryScrollItem::k_templateName))
    engine.RegisterTemplate(DragonHouseInventoryScrollItem::k_templateName, [](platform::GameObject& root) {
      auto* row = root.AddComponent<DragonHouseInventoryScrollItem>();
      ToolkitButton(root, "SelectButton", 0.0f, 0.0f, 280, 60,
                    Bound<&DragonHouseInventoryScrollItem::OnClick_SelectItem>(row), kDepth + 2);
      row->ItemImage = root.engine().CreateGameObject("ItemImage", &root.transform())->AddComponent<platform::Image>();
      row->ItemAmount = Label(root, "ItemAmount");
    });
}

// The mood points below the currency strip, between the HUD's two columns of buttons.
void BuildMoodPointsHud(platform::GameObject& root, platform::GameObject& safeArea) {
  // The visibility component sits on the outer object and toggles the Container beneath it, so
  // hiding the counter doesn't switch off the very object whose Update has to show it again.
  platform::GameObject& moodHud = ToolkitChild(root, "MoodPointsHUD", 0.0f, 0.0f);
  auto* visibility = moodHud.AddComponent<DragonHouseMoodPointsHUD>();
  platform::GameObject& container = ToolkitChild(moodHud, "Container", 0.0f, 0.0f);
  container.SetActive(false);
  visibility->Container = &container;
  auto* moodButton = container.AddComponent<Component_NGUI_Button_MoodPoints>();
  // Both sides first hang on the frame's left edge; the SetAnchor call then ties the right side to
  // the frame's right edge instead, so the button stretches with the frame. In a frame 600 wide it
  // runs from 150 to 460. Vertically it is 60 high, its top 100 below the frame's.
  platform::GameObject& button =
      AnchoredButton(container, safeArea, "MoodPointsButton", 0.0f, 150.0f, 0.0f, 1.0f, -160.0f, -100.0f,
                     Bound<&Component_NGUI_Button_MoodPoints::Event_ButtonPressed>(moodButton));
  // Between the columns: its right edge from the frame's right.
  button.GetComponent<platform::UISprite>()->SetAnchor(platform::UIWidget::Edge::Right, &safeArea, 1.0f, -140.0f);
  auto* bar = container.AddComponent<Component_MoodPointsBar_UGUI>();
  bar->m_valueLabel = Label(button, "MoodPointsValue");
  bar->m_iconSprite = &ToolkitChild(button, "MoodPointsIcon", -20.0f, 0.0f);
  platform::GameObject& notification = ToolkitChild(button, "Notification", 20.0f, 20.0f);
  notification.SetActive(false);
  bar->_notificationObj.emplace_back(&notification);
}

}  // namespace

void RegisterDragonHouseHudTemplates(platform::Engine& engine) {
  // Stands before the early return and makes its own checks, so the rows are registered even when
  // the HUD's template already exists.
  RegisterRowTemplates(engine);
  if (engine.HasTemplate("DragonHouseHUD")) return;
  engine.RegisterTemplate("DragonHouseHUD", [](platform::GameObject& root) {
    // A panel of its own under the HUD's root (a root of its own there would scale it down a second
    // time), its buttons held to the safe area.
    root.AddComponent<platform::UIPanel>();
    // Made before the buttons, because every AnchoredButton below takes it as the target of its
    // anchors.
    platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(root)->gameObject();

    // The basket button with the browser's opener above it, in the right column above the scroll
    // lock's button; the tooltip beside them.
    platform::GameObject& basketHud = ToolkitChild(root, "BasketHUD", 0.0f, 0.0f);
    auto* hud = basketHud.AddComponent<DragonHouse_Component_Basket_HUD>();
    platform::GameObject& container = ToolkitChild(basketHud, "BasketContainer", 0.0f, 0.0f);
    container.SetActive(false);
    hud->BasketContainer = &container;
    // Offsets count from the chosen corner, here the lower right. The basket button spans -130 to
    // -20, so it is 110 wide and ends 20 inside the edge; from 150 to 230 it is 80 high. The
    // opener starts at 240, which leaves a gap of 10.
    platform::GameObject& basketButton =
        AnchoredButton(container, safeArea, "BasketButton", 1.0f, -130.0f, -20.0f, 0.0f, 150.0f, 230.0f,
                       Bound<&DragonHouse_Component_Basket_HUD::BT_BasketTap>(hud));
    AnchoredButton(container, safeArea, "InventoryBrowserButton", 1.0f, -130.0f, -20.0f, 0.0f, 240.0f, 310.0f,
                   Bound<&DragonHouse_Component_Basket_HUD::BT_OpenInventoryBrowser>(hud));
    auto* basket = container.AddComponent<DragonHouse_Component_Basket>();
    // Makes three alternative pictures holding one, two and three icons, six images in all. They
    // are appended in that order, so the entry at index i has i + 1 icons; reordering them would
    // break that relation. All three start hidden, leaving the choice to the basket component.
    for (int icons = 1; icons <= 3; ++icons) {
      const std::string name = "Basket_" + std::to_string(icons);
      platform::GameObject& widget = ToolkitChild(basketButton, name.c_str(), 0.0f, 0.0f);
      widget.SetActive(false);
      DragonHouse_Component_Basket::BasketRef ref;
      ref.Container = &widget;
      for (int icon = 0; icon < icons; ++icon) {
        const std::string iconName = "Icon_" + std::to_string(icon);
        ref.ItemIcons.push_back(
            root.engine().CreateGameObject(iconName, &widget.transform())->AddComponent<platform::Image>());
      }
      basket->Baskets.push_back(std::move(ref));
    }
    basket->AmountText = Label(basketButton, "AmountText");
    hud->_basket = basket;
    // The tooltip across the screen's lower middle, clear of the columns' buttons.
    platform::GameObject& tooltip = ToolkitChild(basketHud, "BasketTooltipContainer", 0.0f, -150.0f);
    tooltip.SetActive(false);
    hud->BasketTooltipContainer = &tooltip;
    hud->BasketTooltipText = Label(tooltip, "BasketTooltipText");
    ToolkitButton(tooltip, "Dismiss", 0.0f, 0.0f, 280, 100,
                  Bound<&DragonHouse_Component_Basket_HUD::BT_BasketTooltipDismiss>(hud), kDepth + 1);

    // The inventory button and its tutorial arrow, in the left column above the shop's button.
    platform::GameObject& inventoryHud = ToolkitChild(root, "InventoryHUD", 0.0f, 0.0f);
    auto* inventory = inventoryHud.AddComponent<DragonHouseInventoryHUD>();
    // Anchored to the lower left: from 20 to 140 it is 120 wide, and from 150 to 240 it is 90
    // high, its bottom level with the basket button's.
    platform::GameObject& button =
        AnchoredButton(inventoryHud, safeArea, "DragonHouseInventoryButton", 0.0f, 20.0f, 140.0f, 0.0f, 150.0f, 240.0f,
                       Bound<&DragonHouseInventoryHUD::OnClick_OpenInventory>(inventory));
    button.SetActive(false);
    inventory->_button = &button;
    // As a child of the button, the arrow can be seen only while the button is active too.
    platform::GameObject& arrow = ToolkitChild(button, "TutorialArrow", 0.0f, 70.0f);
    arrow.SetActive(false);
    inventory->_tutorialArrow = &arrow;

    // The mood points: the counter with its icon and the notification of waiting camp rewards; a tap
    // opens the camp-connection gauge (or the plain mood-point dialog).
    BuildMoodPointsHud(root, safeArea);

    // The inventory browser: a header with the set or chain and the back and close buttons, the rows
    // below, within the narrowest phone's width and below a notch.
    platform::GameObject& browserRoot = ToolkitChild(root, "InventoryBrowser", 0.0f, 0.0f);
    // The component sits above the hidden ContainerRoot, so the browser can be reached through
    // Instance() while it is closed.
    auto* browser = browserRoot.AddComponent<DragonHouseInventoryUI>();
    platform::GameObject& browserContainer = ToolkitChild(browserRoot, "ContainerRoot", 0.0f, 0.0f);
    browserContainer.SetActive(false);
    browser->ContainerRoot = &browserContainer;
    platform::GameObject& header = ToolkitChild(browserContainer, "ItemSetHeader", 0.0f, 270.0f);
    browser->ItemSetHeader = &header;
    browser->ItemSetTitle = Label(header, "ItemSetTitle");
    // This button's object is kept because the browser hides it on the top level. The close button
    // shows whenever the container does and needs no handle.
    browser->ItemSetBackButton = &ToolkitButton(browserContainer, "BackButton", -110.0f, 270.0f, 70, 50,
                                                Bound<&DragonHouseInventoryUI::OnClick_BackButton>(browser));
    ToolkitButton(browserContainer, "CloseButton", 110.0f, 270.0f, 70, 50,
                  Bound<&DragonHouseInventoryUI::OnClick_CloseButton>(browser));
    // Rows are placed relative to this object in steps of 100, so in the container's coordinates
    // the first sits at 200 and the second at 100.
    platform::GameObject& rows = ToolkitChild(browserContainer, "ScrollViewRoot", 0.0f, 200.0f);
    browser->ScrollViewRoot = &rows;
  });
}

}  // namespace ashvale

namespace ashvale {

// --- DragonHouseMoodPointsHUD

void DragonHouseMoodPointsHUD::Update() {
  // Loading is tested first, so neither the area nor the beacon is asked about before the house is
  // loaded. After that either is enough: a player outside the house sees the points once the
  // beacon is unlocked.
  const bool show = DragonHouseManager::IsLoaded() &&
                    (DragonHouseManager::Services().InADragonHouseArea() || DragonHouseManager::IsBeaconUnlocked());
  platform::GameObject* container = Container.Get();
  // Runs every frame, so SetActive is called only when the state really changes.
  if (container && container->activeSelf() != show) container->SetActive(show);
}

}  // namespace ashvale
