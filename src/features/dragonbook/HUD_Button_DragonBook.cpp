/*
 * Builds the home camp's dragon book button with its badge, keeps both in step with the board and
 * opens a book screen on a tap. The template builder makes the widgets hidden; a level load then
 * sets the button's visibility from the area and the dragon power. Dragon events pass through
 * TryUpdateDragonBookPIP, which may reveal the button before the badge is recounted, while mission
 * events go straight to the recount.
 */
#include "features/dragonbook/HUD_Button_DragonBook.h"

#include <string>
#include <string_view>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "core/SystemEventsDataModels.h"
#include "features/dragonbook/DragonBookRules.h"
#include "features/dragonbook/DragonBookView.h"
#include "features/dragonbook/ModalDragonBook_UGUI.h"
#include "game/Game.h"
#include "game/LevelHudScene.h"
#include "game/creatures/MonsterManager.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/widgets/BouncingArrow.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

// Above the camp's other toolkit widgets.
constexpr int kButtonDepth = 20;

// Compared as string views, so the text counts and not the pointers; the build stops when the HUD
// scene's name for this template differs.
static_assert(std::string_view(HUD_Button_DragonBook::kTemplateName) == LevelHudScene::k_dragonBookButtonTemplate);

void Show(const platform::Handle<platform::GameObject>& object, bool on) {
  if (platform::GameObject* widget = object.Get()) widget->SetActive(on);
}

bool Shown(const platform::Handle<platform::GameObject>& object) {
  const platform::GameObject* widget = object.Get();
  return widget != nullptr && widget->activeSelf();
}

}  // namespace

void HUD_Button_DragonBook::RegisterTemplates(platform::Engine& engine, PlayedBoard board) {
  DragonBookView::RegisterTemplate(engine, board);
  ModalDragonBook_UGUI::RegisterTemplate(engine, board);
  engine.RegisterTemplate(kTemplateName, [&engine, board](platform::GameObject& root) {
    Widgets w;
    // The button is a toolkit button of its own panel (it goes under the HUD's root; a root of its
    // own there would scale it down a second time) at the right edge of the safe area, below the
    // top strip of the currency bars.
    root.AddComponent<platform::UIPanel>();
    platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(root)->gameObject();
    auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(root, kButtonDepth);
    platform::GameObject* button = &sprite->gameObject();
    button->SetName("Obj_DragonBookButton");
    sprite->SetSpriteName("HUD_DragonBook");
    // A relative position of 1 measures from the right or top edge of the safe area. With a safe
    // area 1000 wide and 600 high the sprite spans 870 to 980 across and 390 to 500 up, a square
    // of 110.
    sprite->SetAnchor(platform::UIWidget::Edge::Left, &safeArea, 1.0f, -130.0f);
    sprite->SetAnchor(platform::UIWidget::Edge::Right, &safeArea, 1.0f, -20.0f);
    sprite->SetAnchor(platform::UIWidget::Edge::Bottom, &safeArea, 1.0f, -210.0f);
    sprite->SetAnchor(platform::UIWidget::Edge::Top, &safeArea, 1.0f, -100.0f);
    safeArea.transform().SetAsLastSibling();
    platform::UIToolkit::AddWidgetCollider(*button);
    auto* click = button->AddComponent<platform::UIButton>();
    button->SetActive(false);
    w.Obj_DragonBookButton = button;
    platform::GameObject* pip = engine.CreateGameObject("DragonBook_Pip", &button->transform());
    pip->SetActive(false);
    w.DragonBook_Pip = pip;
    w.Label_DragonBook_PipCount =
        engine.CreateGameObject("Label_DragonBook_PipCount", &pip->transform())->AddComponent<platform::TextLabel>();
    // The book's help arrow, hidden until a tip or a tutorial enables it.
    platform::GameObject* arrow = engine.CreateGameObject("HelpArrow_DragonBook", &button->transform());
    arrow->SetActive(false);
    root.AddComponent<BouncingArrow>(HelpArrowTypeID::DragonBook, arrow);
    // Added once the handles are filled, since they are moved into it, and before the tap
    // listener, which binds to its pointer. It sits on the root, so hiding the button does not
    // switch off the item's own object.
    auto* item = root.AddComponent<HUD_Button_DragonBook>(std::move(w), board);
    click->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&HUD_Button_DragonBook::OnClick_DragonBookButton>(item));
  });
}

HUD_Button_DragonBook* HUD_Button_DragonBook::Button() {
  return s_button.Get();
}

// The newest instance to wake takes the static handle; before the first one Button() gives null.
void HUD_Button_DragonBook::Awake() {
  s_button = this;
}

void HUD_Button_DragonBook::Subscribe() {
  HUD_ContainerItem::Subscribe();
  Game* game = Game::Instance();
  if (!game) return;
  auto& events = game->SystemEventManager();
  events.Subscribe(SystemEventType::OnDragonCreated, Listener::Bind<&HUD_Button_DragonBook::OnDragonCreated>(this));
  events.Subscribe(SystemEventType::DragonSold, Listener::Bind<&HUD_Button_DragonBook::OnDragonSold>(this));
  events.Subscribe(SystemEventType::DragonMissionStateUpdated,
                   Listener::Bind<&HUD_Button_DragonBook::OnDragonMissionStateUpdated>(this));
}

// Listeners are built anew here instead of being stored, so each must name the same event, method
// and object as in Subscribe; an event added to one method must be added to the other.
void HUD_Button_DragonBook::Unsubscribe() {
  HUD_ContainerItem::Unsubscribe();
  Game* game = Game::Instance();
  if (!game) return;
  auto& events = game->SystemEventManager();
  events.Unsubscribe(SystemEventType::OnDragonCreated, Listener::Bind<&HUD_Button_DragonBook::OnDragonCreated>(this));
  events.Unsubscribe(SystemEventType::DragonSold, Listener::Bind<&HUD_Button_DragonBook::OnDragonSold>(this));
  events.Unsubscribe(SystemEventType::DragonMissionStateUpdated,
                     Listener::Bind<&HUD_Button_DragonBook::OnDragonMissionStateUpdated>(this));
}

bool HUD_Button_DragonBook::ShouldDragonBookButtonBeVisible() const {
  return Game::InHomeCampArea() && m_board.Registries().TotalDragonPower >= k_minDragonPower;
}

// Within this class only this call can hide a button already shown. The dragon events only turn it
// on, so a sale that takes the power from 5 to 4 leaves it up until the next level load.
void HUD_Button_DragonBook::OnLevelLoaded() {
  const bool visible = ShouldDragonBookButtonBeVisible();
  Show(m_widgets.Obj_DragonBookButton, visible);
  if (visible) ForceUpdatePIPCount();
}

// At a count of 0 the label still receives its text, but the badge is switched off.
void HUD_Button_DragonBook::ForceUpdatePIPCount() {
  const std::int32_t count = DragonBookRules::CountMergesForDragonBookPIP(m_board);
  if (platform::TextLabel* label = m_widgets.Label_DragonBook_PipCount.Get()) label->SetText(std::to_string(count));
  Show(m_widgets.DragonBook_Pip, count > 0);
}

void HUD_Button_DragonBook::TryUpdateDragonBookPIP(const DrawnObject* object) {
  const MatchObjectDefinition* definition = object != nullptr ? object->Definition() : nullptr;
  // Objects the book could not merge end here, as do null ones and those without a definition;
  // they neither start a recount nor reveal the button.
  if (definition == nullptr || !DragonBookRules::IsTypeMergeableFromDragonBook(*definition)) return;
  // A shown button is not tested again; a hidden one is, as the power may have reached the limit
  // since the level was loaded.
  if (!Shown(m_widgets.Obj_DragonBookButton)) {
    if (!ShouldDragonBookButtonBeVisible()) return;
    Show(m_widgets.Obj_DragonBookButton, true);
  }
  ForceUpdatePIPCount();
}

void HUD_Button_DragonBook::OnDragonCreated(Events::SystemEvent event) {
  if (const auto* data = event.Data.As<SystemEventsDataModels::OnDragonCreatedData>())
    TryUpdateDragonBookPIP(data->DrawnObject.Get());
}

void HUD_Button_DragonBook::OnDragonSold(Events::SystemEvent event) {
  // The board sends the sold dragon in the created-dragon payload; a bare object is taken as well.
  if (const auto* data = event.Data.As<SystemEventsDataModels::OnDragonCreatedData>()) {
    TryUpdateDragonBookPIP(data->DrawnObject.Get());
  } else if (const auto* object = event.Data.As<platform::Handle<DrawnObject>>()) {
    TryUpdateDragonBookPIP(object->Get());
  }
}

// The payload is not read and the button's visibility is not tested: each mission change leads to
// a full count.
void HUD_Button_DragonBook::OnDragonMissionStateUpdated(Events::SystemEvent /*event*/) {
  ForceUpdatePIPCount();
}

void HUD_Button_DragonBook::OnClick_DragonBookButton() {
  UiAnalytics::SendUIEvent("InGame", "DragonBook");
  // The memory statistics of the opening are sent only when the application config enables them;
  // this build has no such switch.
  BouncingArrow::Disable(HelpArrowTypeID::DragonBook);
  // The experiment's switch, asked at every tap.
  const bool useNew = ScalableDragonsExperimentData::s_UseNewDragonbook();
  // Which screen comes up is settled only here, so both templates must have been registered
  // beforehand by RegisterTemplates.
  PopupManager::Show(useNew ? ModalDragonBook_UGUI::GetDialogDefinition() : DragonBookView::GetDialogDefinition(),
                     PopupAdditionMode::STACK);
}

}  // namespace ashvale
