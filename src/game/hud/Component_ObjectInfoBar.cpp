/*
 * Describes the selected board object in the strip and builds the strip's object tree. ShowFor
 * stores the object in m_activeInfoObject and sets labels and buttons from its definition; the
 * handlers of the object buttons read that handle again when pressed, so they act on the object
 * described last. ObjectDeselected is the way back to the empty state, and Build ends with it.
 * Folding is separate from this: the flag lives on the game root, and
 * UpdateVisibilityOfInfoBarBasedOnCurrentState turns it into a transition and an arrow. Moving
 * objects to the inventory or basket goes through the installed hooks.
 */
#include "game/hud/Component_ObjectInfoBar.h"

#include <optional>
#include <string>
#include <utility>

#include "board/Board.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Rarity.h"
#include "game/GamePlace.h"
#include "game/hud/HudText.h"
#include "game/hud/Menu_ItemsDiscovered.h"
#include "game/tips/table/TomeTipManager.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// The SetShown overloads and SetText skip a handle that yields nothing, so callers need no check
// of their own for a part that is not wired or is gone.
void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetShown(const platform::Handle<platform::UIButton>& button, bool shown) {
  if (platform::UIButton* b = button.Get()) b->gameObject().SetActive(shown);
}

void SetShown(const platform::Handle<platform::UILabel>& label, bool shown) {
  if (platform::UILabel* l = label.Get()) l->gameObject().SetActive(shown);
}

void SetText(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* l = label.Get()) l->SetText(std::move(text));
}

// Replaces the first "{0}" and leaves later ones alone; 3 is the length of the placeholder. "{0}
// mood" with "12" gives "12 mood", and a text without the placeholder comes back unchanged.
std::string FormatFirst(std::string text, const std::string& value) {
  const std::size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// The body is a text key, not finished text; the title key is the same for all callers.
void ShowNotEnoughSpace(const char* body) {
  PopupManager::Show(
      ModalGeneric1ButtonDefinition::Presets::Simple1Button(HudText("Script/Info_NotEnoughSpace"), HudText(body)),
      PopupAdditionMode::STACK);
}

}  // namespace

// A function-local static, created on first use and shared by all bars, so hooks can be installed
// before a bar exists and outlast the one they were first used with.
Component_ObjectInfoBar::DragonHouseHooks& Component_ObjectInfoBar::Hooks() {
  static DragonHouseHooks hooks;
  return hooks;
}

// Replaces the whole set: a function left empty in the new set switches that action off, even if
// the old set had it.
void Component_ObjectInfoBar::InstallDragonHouseHooks(DragonHouseHooks hooks) {
  Hooks() = std::move(hooks);
}

// Finds nothing if the panel is not wired yet; the visibility update repeats the lookup in that
// case.
void Component_ObjectInfoBar::Start() {
  if (platform::GameObject* panel = ObjectInfoPanel.Get())
    m_UITransition = panel->GetComponent<Component_NGUI_UITransition>();
}

void Component_ObjectInfoBar::OnDestroy() {
  // Clears the shared instance if it is still this bar. When a newer bar has already registered
  // itself, destroying the old one must not unregister it.
  if (s_instance.Get() == this) s_instance.Reset();
}

bool Component_ObjectInfoBar::InDragonHouse() const {
  return GamePlace(Root.Get()).InADragonHouseArea();
}

// A missing HUD or a missing button counts as not visible. ShowFor then hides the send button, and
// in the dragon house the sell button too.
bool Component_ObjectInfoBar::InventoryButtonVisible() const {
  const InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
  const platform::GameObject* button = hud ? hud->DragonHouseInventoryButton.Get() : nullptr;
  return button && button->activeSelf();
}

bool Component_ObjectInfoBar::InventoryOpen() const {
  // The function is tested first because calling an empty std::function throws.
  return Hooks().inventoryOpen && Hooks().inventoryOpen();
}

bool Component_ObjectInfoBar::Folded() const {
  const GameRoot* game = Root.Get();
  // Without a game root the bar counts as unfolded.
  return game && !game->ShowingObjectInfoBar;
}

// Switches the panel and the show/hide button together. The game root's folded flag is left alone,
// so hiding and showing the bar does not change whether it is folded.
void Component_ObjectInfoBar::Show(bool show) {
  SetShown(ObjectInfoPanel, show);
  SetShown(ShowHideButton_Container, show);
}

// Brings the transition and the arrows in line with the game root's flag. Callers change the flag
// first, because this method reads it and takes no state as an argument.
void Component_ObjectInfoBar::UpdateVisibilityOfInfoBarBasedOnCurrentState(bool playSound) {
  if (!m_UITransition.Get())
    if (platform::GameObject* panel = ObjectInfoPanel.Get())
      m_UITransition = panel->GetComponent<Component_NGUI_UITransition>();
  const bool unfolded = !Folded();
  if (Component_NGUI_UITransition* transition = m_UITransition.Get()) {
    if (unfolded) {
      transition->Show(playSound);
    } else {
      transition->HideWithParamsEx(playSound, false);
    }
  }
  // Set even when no transition was found, so the arrow still tells the state.
  SetShown(ShowHideButton_LeftArrow, unfolded);
  SetShown(ShowHideButton_RightArrow, !unfolded);
}

// Shared by ShowFor and ShowForDefinition. The rarity is optional, so it is tested before its two
// colours are read.
void Component_ObjectInfoBar::SetHeadline(const MatchObjectDefinition& definition) {
  platform::UILabel* name = ObjectName.Get();
  if (!name) return;
  name->SetText(definition.InfoPanelHeadlineText());
  if (definition.Rarity) {
    name->SetColor(definition.Rarity->TextColor);
    name->SetEffectColor(definition.Rarity->TextShadowColor);
  }
}

void Component_ObjectInfoBar::ShowFor(DrawnObject& drawnObject) {
  // A repeat selection ends here, so values that changed on the same object are not redrawn by
  // calling this again; ObjectDeselected has to clear the handle first.
  if (m_activeInfoObject.Get() == &drawnObject) return;
  const MatchObjectDefinition* definition = drawnObject.Definition();
  if (!definition) return;
  // Count and handle change after the definition check, so an object without a definition leaves
  // the previous selection in place. The handle must be set before UpdateActionButtonState below,
  // which reads the object from it.
  ++m_describeCount;
  m_activeInfoObject = &drawnObject;
  SetHeadline(*definition);
  const bool dragonHouse = InDragonHouse();
  // In the dragon house the mood points take the place of the description. Rarity name "Rare",
  // text "{0} mood" and 12 points give "Rare - 12 mood".
  if (dragonHouse && definition->HasMoodPoints()) {
    const std::string rarity = definition->Rarity ? HudText(definition->Rarity->m_locKey_Name) : std::string();
    SetText(ObjectDesc,
            rarity + " - " +
                FormatFirst(HudText("Script/DH_Info_Bar_Mood_Points"), std::to_string(definition->MoodPoints)));
  } else {
    SetText(ObjectDesc, drawnObject.GetDescriptionForInfoBar());
  }
  UpdateActionButtonState();

  const bool inventoryButton = InventoryButtonVisible();
  // A name containing "Gacha" marks the items that go to the basket. SendToInventoryButtonClicked
  // makes the same test, so the two must change together.
  const bool gacha = definition->PrefabName.find("Gacha") != std::string::npos;
  // Needs the dragon house and a visible inventory button, and then either a definition that may
  // be stored or a gacha item that has not been tapped yet.
  SetShown(Button_SendToInventory,
           dragonHouse && inventoryButton &&
               (definition->CanBePlacedInDHInventory() || (gacha && !drawnObject.HasBeenTapped)));
  SetShown(Button_Flip, dragonHouse && definition->CanBePlacedInDHInventory());

  if (definition->GetIsSellable()) {
    const int value = drawnObject.SellValue();
    SetText(Button_Sell_Amount, std::to_string(value));
    // A value below 1 means there is nothing to earn: 0 shows the trash icon and no amount. A
    // value of 25 shows "25" with the sell icon and label in a level, or with the dust pair in the
    // dragon house.
    const bool trash = value < 1;
    SetShown(TrashIcon, trash);
    SetShown(SellIcon, !trash && !dragonHouse);
    SetShown(Label_SellText, !trash && !dragonHouse);
    SetShown(DustIcon, !trash && dragonHouse);
    SetShown(Label_DustText, !trash && dragonHouse);
    SetShown(Button_Sell_Amount, !trash);
    // Outside the dragon house a sellable object shows this button regardless of the inventory
    // button; inside, the two appear together.
    SetShown(Button_Sell, !dragonHouse || inventoryButton);
  } else {
    SetShown(Button_Sell, false);
    SetShown(TrashIcon, false);
  }

  const bool dragon = drawnObject.IsAMonster();
  SetShown(DragonPowerContainer, dragon);
  // Written just for dragons, since the label is a child of the container that was hidden for the
  // rest.
  if (dragon) SetText(Label_DragonPower, std::to_string(definition->DragonPower));
  SetChainInfoButtonState(drawnObject);
}

// The two chain buttons sit at the same place in Build, so the conditions exclude each other: at
// most one is shown, and neither without a chain.
void Component_ObjectInfoBar::SetChainInfoButtonState(const DrawnObject& drawnObject) {
  const bool chain = drawnObject.Definition() && drawnObject.Definition()->HasChain;
  SetShown(ChainInfoButton_ForDragons, chain && drawnObject.IsAMonster());
  SetShown(ChainInfoButton_ForNonDragons, chain && !drawnObject.IsAMonster());
}

// Works on the stored object, so it can be called again when taps or the inventory change. With no
// object or definition it returns and leaves the button as it was.
void Component_ObjectInfoBar::UpdateActionButtonState() {
  DrawnObject* object = m_activeInfoObject.Get();
  const MatchObjectDefinition* definition = object ? object->Definition() : nullptr;
  if (!definition) return;
  const std::string action = definition->ActionText();
  if (action.empty()) {
    SetShown(Button_Action, false);
    return;
  }
  SetText(Button_Action_Text, action + "  ");
  // Shown and enabled are separate: an open inventory hides the button, while an object with no
  // taps left keeps it visible but disabled.
  SetShown(Button_Action, !InventoryOpen());
  if (platform::UIButton* button = Button_Action.Get()) button->SetIsEnabled(object->HasTapsAvailable());
}

void Component_ObjectInfoBar::ObjectDeselected() {
  // Clearing the handle lets ShowFor describe the same object again, and turns later presses of
  // the object buttons into no-ops.
  m_activeInfoObject.Reset();
  if (platform::UILabel* name = ObjectName.Get()) {
    name->SetText(HudText("Script/Selection_Nothing"));
    name->SetColor(Color_NothingSelected);
    name->SetEffectColor(Rarity::Color_RareBlackBG);
  }
  SetText(ObjectDesc, "");
  SetShown(Button_Action, false);
  SetShown(Button_Sell, false);
  SetShown(Button_SendToInventory, false);
  SetShown(Button_Flip, false);
  SetShown(DragonPowerContainer, false);
  SetShown(ChainInfoButton_ForDragons, false);
  SetShown(ChainInfoButton_ForNonDragons, false);
}

// Describes a definition without a board object, so the text comes from the definition's short
// description and not from a drawn object. Selling, dragon power and the chain buttons need an
// object and are hidden.
void Component_ObjectInfoBar::ShowForDefinition(const MatchObjectDefinition& definition) {
  SetHeadline(definition);
  SetText(ObjectDesc, definition.DescriptionShort_Base());
  UpdateActionButtonState();
  const bool dragonHouse = InDragonHouse();
  SetShown(TrashIcon, false);
  SetShown(SellIcon, !dragonHouse);
  SetShown(DustIcon, dragonHouse);
  SetShown(Button_Sell, false);
  SetShown(DragonPowerContainer, false);
  SetShown(ChainInfoButton_ForDragons, false);
  SetShown(ChainInfoButton_ForNonDragons, false);
}

void Component_ObjectInfoBar::OnInventoryOpened() {
  if (GameRoot* game = Root.Get(); game && !game->ShowingObjectInfoBar) {
    // The flag is set before the update, which would otherwise still find the bar folded.
    game->ShowingObjectInfoBar = true;
    UpdateVisibilityOfInfoBarBasedOnCurrentState(true);
  }
  // Hidden directly and not through UpdateActionButtonState, so the result does not depend on the
  // inventoryOpen hook already answering true.
  SetShown(Button_Action, false);
}

// ---------------------------------------------------------------------------------------------
// The buttons

void Component_ObjectInfoBar::ShowHideButtonPressed() {
  // Sent before the root is checked, so a press is reported even when it changes nothing.
  UiAnalytics::SendUIEvent("HUD", "ObjectBarVisibility");
  GameRoot* game = Root.Get();
  if (!game) return;
  game->ShowingObjectInfoBar = !game->ShowingObjectInfoBar;
  UpdateVisibilityOfInfoBarBasedOnCurrentState(true);
  // Read after the flip: the tip appears when the press folded the bar, not when it unfolded it.
  if (!game->ShowingObjectInfoBar) TomeTipManager::ShowGameTip(GameTipTypeID::Tip_InfoBar);
}

// An object without a definition, or one that needs no cell, passes at once. Otherwise it must
// have a board, lie within its bounds and rest on a meta cell with no dead cells.
bool Component_ObjectInfoBar::VerifyValidPosition(const DrawnObject& drawnObject) const {
  const MatchObjectDefinition* definition = drawnObject.Definition();
  if (!definition || !definition->RequiresCellPlacement) return true;
  const Board* board = drawnObject.GetBoard();
  if (!board) return false;
  const platform::Vector3 at = drawnObject.Root().transform().position();
  // The bounds are tested before the cell lookup, so a position off the board is turned down
  // without asking for its cells.
  if (!board->InBounds_WorldSpace(at.x, at.y, NullCellCheck::Check)) return false;
  const std::optional<MetaCell> cell = board->GetMetaCell_CenteredOn(at.x, at.y, drawnObject, ErrorIfOverNullCell::No);
  return cell && !cell->HasAnyDeadCells();
}

void Component_ObjectInfoBar::ObjectInfoActionButtonClicked() {
  UiAnalytics::SendUIEvent("InLevel", "ObjectInfo");
  DrawnObject* object = m_activeInfoObject.Get();
  // A press that fails one of these tests does nothing visible, though its event has already been
  // sent.
  if (!object || !object->IsInASelectableState() || !VerifyValidPosition(*object)) return;
  object->TriggerTapBehavior();
}

void Component_ObjectInfoBar::TrashSellButtonClicked() {
  UiAnalytics::SendUIEvent("HUD", "Sell");
  DrawnObject* object = m_activeInfoObject.Get();
  // An object that cannot be sold right now leaves the bar unchanged.
  if (!object || !object->IsInASellableState(false)) return;
  object->TrySell(DrawnObject::DisableConfirm::No, DrawnObject::IgnoreSellable::No);
  // Touches the bar's own handle and parts, not the object, which may have been sold by the line
  // above.
  ObjectDeselected();
}

void Component_ObjectInfoBar::ObjectChainInfoButtonClicked() {
  UiAnalytics::SendUIEvent("HUD", "ChainInfo");
  const DrawnObject* object = m_activeInfoObject.Get();
  const MatchObjectDefinition* seen = object ? object->Definition() : nullptr;
  if (!seen || !seen->HasChain) return;
  // The menu takes a shared, non-const definition, while the object offers a const one; without a
  // match no menu opens.
  std::shared_ptr<MatchObjectDefinition> definition = Menu_ItemsDiscovered::Mutable(*seen);
  if (!definition) return;
  auto menu = DiscoveryMenuDefinition::Create(std::move(definition), DiscoveryMenuTypeID::ChainInfo);
  menu->SetExternalTapClose(false);
  PopupManager::Show(std::move(menu), PopupAdditionMode::STACK);
}

void Component_ObjectInfoBar::DragonPowerClicked() {
  UiAnalytics::SendUIEvent("HUD", "DragonPower");
  const DrawnObject* object = m_activeInfoObject.Get();
  if (!object || !object->IsAMonster() || !object->Definition()) return;
  // Find yields a pointer to the stored entry, so it is tested before being dereferenced. Without
  // that template the dialog still opens, with no picture.
  const auto* focal = MatchObjectDefinition::Definitions.Find("Fog_Purple");
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         HudText("Script/DragonPower") + ": " + std::to_string(object->Definition()->DragonPower),
                         HudText("Script/Dialog_DragonPowerInfo_Body"), HudText("Script/Button_GotIt"), false,
                         focal ? *focal : nullptr, false, nullptr, nullptr),
                     PopupAdditionMode::STACK);
}

void Component_ObjectInfoBar::SendToInventoryButtonClicked() {
  DrawnObject* object = m_activeInfoObject.Get();
  if (!object || !object->Definition()) return;
  // The basket hook reports no result, so this path shows no failure dialog and keeps the
  // selection.
  if (object->Definition()->PrefabName.find("Gacha") != std::string::npos) {
    if (Hooks().tryMoveItemFromLevelToBasket) Hooks().tryMoveItemFromLevelToBasket(*object);
    return;
  }
  if (!Hooks().tryMoveItemFromLevelToInventory) return;
  // A refused move explains itself and keeps the object selected; a successful one clears the bar.
  if (!Hooks().tryMoveItemFromLevelToInventory(*object)) {
    ShowNotEnoughSpace("Dialogs/DH_Storage_Nospace_Body");
    return;
  }
  ObjectDeselected();
}

void Component_ObjectInfoBar::FlipSprite() {
  DrawnObject* object = m_activeInfoObject.Get();
  if (!object) return;
  // The object's renderer may be of another kind, in which case nothing is flipped or reported. A
  // second press restores the first orientation.
  auto* sprite = dynamic_cast<platform::SpriteRenderer*>(object->Renderer());
  if (!sprite) return;
  sprite->SetFlipX(!sprite->flipX());
  const platform::Vector3 at = object->Root().transform().position();
  // A position outside a known zone is reported with an empty zone name.
  QVAnalyticsHelper::SendFlipObjectEvent(
      object->PrefabName(),
      DrawnObject::GetDragonHomesZone(object->GetBoard(), at.x, at.y).value_or(std::string()));
}

// ---------------------------------------------------------------------------------------------
// The template

namespace {

// The strip's own depth; buttons use one more and labels two more, so text draws over the button
// it lies on.
constexpr int kBarDepth = 8;

platform::GameObject& Part(platform::GameObject& parent, const char* name, float x, float y, bool active = true) {
  platform::GameObject& child = template_pieces::ToolkitChild(parent, name, x, y);
  child.SetActive(active);
  return child;
}

platform::UILabel* BarLabel(platform::GameObject& parent, const char* name, float x, float y, int width) {
  auto* label = Part(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(kBarDepth + 2);
  label->SetDimensions(width, 40);
  return label;
}

platform::UIButton* BarButton(platform::GameObject& parent, const char* name, float x, float y,
                              platform::SerialEvent<>::Listener onClick) {
  // Buttons start inactive and are switched on once an object is described.
  platform::GameObject& child = Part(parent, name, x, y, false);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kBarDepth + 1);
  sprite->SetDimensions(110, 90);
  platform::UIToolkit::AddWidgetCollider(child);
  auto* button = child.AddComponent<platform::UIButton>();
  button->onClick().AddListener(onClick);
  return button;
}

}  // namespace

Component_ObjectInfoBar* Component_ObjectInfoBar::Build(platform::Engine& engine, platform::GameObject& hud,
                                                        const GameRootLink& root) {
  using template_pieces::Bound;
  platform::GameObject* holder = engine.CreateGameObject(kObjectName, &hud.transform());
  auto* bar = holder->AddComponent<Component_ObjectInfoBar>();
  bar->Root = root;
  // Set here as well as in Awake, so Instance() already finds the bar when Build returns.
  s_instance = bar;
  // The strip along the bottom edge of the screen.
  auto* strip = platform::UIToolkit::AddWidget<platform::UISprite>(*holder, kBarDepth);
  platform::GameObject& panel = strip->gameObject();
  panel.SetName("ObjectInfoPanel");
  // Each anchor is a fraction of the screen plus an offset: 20 in from both sides, and from 20 to
  // 220 above the bottom, which makes the strip 200 high.
  strip->SetAnchor(platform::UIWidget::Edge::Left, nullptr, 0.0f, 20.0f);
  strip->SetAnchor(platform::UIWidget::Edge::Right, nullptr, 1.0f, -20.0f);
  strip->SetAnchor(platform::UIWidget::Edge::Bottom, nullptr, 0.0f, 20.0f);
  strip->SetAnchor(platform::UIWidget::Edge::Top, nullptr, 0.0f, 220.0f);
  panel.AddComponent<Component_NGUI_UITransition>();
  bar->ObjectInfoPanel = &panel;
  bar->ObjectName = BarLabel(panel, "ObjectName", -200.0f, 60.0f, 500);
  bar->ObjectDesc = BarLabel(panel, "ObjectDesc", -200.0f, -20.0f, 500);
  bar->Button_Action = BarButton(panel, "Button_Action", 150.0f, 0.0f,
                                 Bound<&Component_ObjectInfoBar::ObjectInfoActionButtonClicked>(bar));
  // A child of the action button, so it disappears with it. The sell button's amount, icons and
  // labels below are nested for the same reason.
  bar->Button_Action_Text = BarLabel(bar->Button_Action.Get()->gameObject(), "Button_Action_Text", 0.0f, 0.0f, 100);
  platform::GameObject& sell =
      BarButton(panel, "Button_Sell", 270.0f, 0.0f, Bound<&Component_ObjectInfoBar::TrashSellButtonClicked>(bar))
          ->gameObject();
  bar->Button_Sell = &sell;
  bar->Button_Sell_Amount = BarLabel(sell, "Button_Sell_Amount", 0.0f, -30.0f, 100);
  bar->SellIcon = &Part(sell, "SellIcon", 0.0f, 10.0f);
  bar->TrashIcon = &Part(sell, "TrashIcon", 0.0f, 10.0f, false);
  bar->DustIcon = &Part(sell, "DustIcon", 0.0f, 10.0f, false);
  bar->Label_SellText = &Part(sell, "Label_SellText", 0.0f, 30.0f);
  bar->Label_DustText = &Part(sell, "Label_DustText", 0.0f, 30.0f, false);
  bar->Button_SendToInventory = &BarButton(panel, "Button_SendToInventory", 390.0f, 0.0f,
                                           Bound<&Component_ObjectInfoBar::SendToInventoryButtonClicked>(bar))
                                     ->gameObject();
  bar->Button_Flip =
      &BarButton(panel, "Button_Flip", 390.0f, 100.0f, Bound<&Component_ObjectInfoBar::FlipSprite>(bar))->gameObject();
  platform::GameObject& power =
      BarButton(panel, "DragonPowerContainer", -450.0f, 0.0f, Bound<&Component_ObjectInfoBar::DragonPowerClicked>(bar))
          ->gameObject();
  bar->DragonPowerContainer = &power;
  bar->Label_DragonPower = BarLabel(power, "Label_DragonPower", 0.0f, 0.0f, 100);
  bar->ChainInfoButton_ForDragons = &BarButton(panel, "ChainInfoButton_ForDragons", 30.0f, 60.0f,
                                               Bound<&Component_ObjectInfoBar::ObjectChainInfoButtonClicked>(bar))
                                         ->gameObject();
  bar->ChainInfoButton_ForNonDragons = &BarButton(panel, "ChainInfoButton_ForNonDragons", 30.0f, 60.0f,
                                                  Bound<&Component_ObjectInfoBar::ObjectChainInfoButtonClicked>(bar))
                                            ->gameObject();
  // The show/hide button above the strip's right end.
  platform::GameObject& container = Part(*holder, "ShowHideButton_Container", 0.0f, 0.0f);
  // Hangs under the holder and not the panel, so the player can still reach it while the panel is
  // folded away.
  bar->ShowHideButton_Container = &container;
  auto* toggle = platform::UIToolkit::AddWidget<platform::UISprite>(container, kBarDepth + 1);
  platform::GameObject& button = toggle->gameObject();
  button.SetName("ShowHideButton");
  // Left and right both measure from the screen's right edge, giving a width of 100. The bottom at
  // 230 clears the strip's top at 220 by 10.
  toggle->SetAnchor(platform::UIWidget::Edge::Left, nullptr, 1.0f, -120.0f);
  toggle->SetAnchor(platform::UIWidget::Edge::Right, nullptr, 1.0f, -20.0f);
  toggle->SetAnchor(platform::UIWidget::Edge::Bottom, nullptr, 0.0f, 230.0f);
  toggle->SetAnchor(platform::UIWidget::Edge::Top, nullptr, 0.0f, 310.0f);
  platform::UIToolkit::AddWidgetCollider(button);
  button.AddComponent<platform::UIButton>()->onClick().AddListener(
      Bound<&Component_ObjectInfoBar::ShowHideButtonPressed>(bar));
  bar->ShowHideButton_LeftArrow = &Part(button, "ShowHideButton_LeftArrow", 0.0f, 0.0f);
  bar->ShowHideButton_RightArrow = &Part(button, "ShowHideButton_RightArrow", 0.0f, 0.0f, false);
  // Comes last because it writes to the labels and buttons wired above.
  bar->ObjectDeselected();
  return bar;
}

}  // namespace ashvale
