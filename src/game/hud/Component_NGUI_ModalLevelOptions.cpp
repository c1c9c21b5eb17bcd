/*
 * Runs the level's exit dialog, from the template that lays out its buttons to the requests they
 * send to the game root. InitFromDefinition disables the choices that don't apply and turns the
 * music down; the exits through the world, the camp, a reset and the close box each go through
 * Hide, which decides from _suppressMusicFadeIn whether the music returns. The root is held as a
 * link and looked up at each use, so a missing root or level makes an action do nothing.
 */
#include "game/hud/Component_NGUI_ModalLevelOptions.h"

#include <optional>

#include "assets/audio/MusicManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LiveEventHooks.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/hud/HudText.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/UIToolkit.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

const platform::Color Component_NGUI_ModalLevelOptions::k_disabledLabelColour{0.5f, 0.5f, 0.5f, 1.0f};

namespace {

// Gives null both when the root is gone and when it has no current level, so callers need a single
// test.
Level* CurrentLevel(const GameRootLink& root) {
  GameRoot* game = root.Get();
  return game ? game->CurrentLevel() : nullptr;
}

// True when the current event is live and names exactly this level. The hook may be absent and may
// report no event; an empty level id is rejected first so that it can't match. The game must not
// be null.
bool EventPlayableHere(GameRoot* game, const Level& level) {
  const LiveEventHooks& events = game->LiveEvents();
  const std::optional<LiveEventInfo> event = events.currentEvent ? events.currentEvent() : std::nullopt;
  return event && event->State == LiveEventState::Live && !event->LevelId.empty() && event->LevelId == level.ID();
}

void Disable(const platform::Handle<platform::UIButton>& button, const platform::Handle<platform::UILabel>& label) {
  if (platform::UIButton* b = button.Get()) b->SetIsEnabled(false);
  if (platform::UILabel* l = label.Get()) l->SetColor(Component_NGUI_ModalLevelOptions::k_disabledLabelColour);
}

}  // namespace

bool Component_NGUI_ModalLevelOptions::InDragonHouse() const {
  const Level* level = CurrentLevel(Root);
  // A level can be present without its data, so both are tested before the flag is read.
  return level && level->Data() && level->Data()->IsDragonHouseLevel();
}

// Restrictions are applied after the base class has set itself up. Nothing in this class enables a
// button again, so a button disabled here or in Hide stays so for the life of this instance.
void Component_NGUI_ModalLevelOptions::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  if (!Level::UnlockedAnyCamps) {
    Disable(ButtonLoadHome, ButtonLoadHomeLabel);
    if (platform::UISprite* arrow = ButtonLoadHomeArrowSprite.Get()) arrow->gameObject().SetActive(false);
  }
  GameRoot* game = Root.Get();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  // The level test comes before EventPlayableHere, which uses the game pointer unchecked; a level
  // can only have come from a game that exists.
  if (InDragonHouse() || (level && EventPlayableHere(game, *level))) Disable(ButtonReset, ButtonResetLabel);
  MusicManager::FadeOut(k_musicFadeSeconds, k_musicFraction);
}

void Component_NGUI_ModalLevelOptions::Hide() {
  // Nothing can be pressed while the dialog closes.
  for (const auto* button : {&ButtonWorld, &ButtonLoadHome, &ButtonReset, &ButtonClose})
    if (platform::UIButton* b = button->Get()) b->SetIsEnabled(false);
  // Has to be decided by now: a handler that wants the music left low must set the flag before
  // calling Hide.
  if (!_suppressMusicFadeIn) MusicManager::FadeInDefault();
  NGUI_ModalDialog::Hide();
}

// In the dragon house this exit is registered as "fail" and the camp exit as "success". The flag
// is set before Hide, which reads it, and the map is requested after the dialog has begun to
// close.
void Component_NGUI_ModalLevelOptions::Event_WorldButtonPressed() {
  UiAnalytics::SendUIEvent("LevelOptions", "WorldButton");
  if (InDragonHouse()) DragonHouseManager::Services().TryRegisterMayhemFtueEvent("dh_dialogue", "fail");
  _suppressMusicFadeIn = true;
  Hide();
  if (GameRoot* game = Root.Get()) game->Request_LoadWorldMap();
}

void Component_NGUI_ModalLevelOptions::Event_CampButtonPressed() {
  UiAnalytics::SendUIEvent("LevelOptions", "CampButton");
  if (InDragonHouse()) DragonHouseManager::Services().TryRegisterMayhemFtueEvent("dh_dialogue", "success");
  _suppressMusicFadeIn = true;
  Hide();
  if (GameRoot* game = Root.Get()) game->Request_LoadHome();
}

// Asks for confirmation before resetting. The callback captures a copy of the root link and not
// this dialog, because the dialog is hidden long before the player answers; if the level is gone
// by then, confirming does nothing.
void Component_NGUI_ModalLevelOptions::Event_ResetLevelButtonPressed() {
  UiAnalytics::SendUIEvent("LevelOptions", "ResetLevelButton");
  const GameRootLink root = Root;
  PopupManager::Show(ModalGeneric2ButtonDefinition::Presets::Simple2Button(HudText("Script/Dialog_ResetLevel_Title"),
                                                                           HudText("Script/Dialog_ResetLevel_Body"),
                                                                           HudText("Script/Button_Reset"), true,
                                                                           [root] {
                                                                             if (Level* level = CurrentLevel(root))
                                                                               level->SetState(LevelStateID::Resetting);
                                                                           }),
                     PopupAdditionMode::REPLACE);
  // _suppressMusicFadeIn is not set on this path, so the music comes back while the question is
  // showing, whatever the answer.
  Hide();
}

void Component_NGUI_ModalLevelOptions::Event_ResetLevelConfirmed() {
  if (Level* level = CurrentLevel(Root)) level->SetState(LevelStateID::Resetting);
}

void Component_NGUI_ModalLevelOptions::Event_CloseBoxPressed() {
  UiAnalytics::SendUIEvent("LevelOptions", "Close");
  Hide();
}

// ---------------------------------------------------------------------------------------------
// The template

namespace {

// The panel takes 50, option sprites 51 and their labels 52, which keeps the text in front of its
// button.
constexpr int kDialogDepth = 50;

// Laid out in the older toolkit's units: the screen shows 720 of them on its height and at least 350
// on its width, so the options keep inside 300 x 300 around the screen's centre.
constexpr int kOptionWidth = 240;
// Options stand 80 units apart (at 80, 0 and -80), so a height of 60 leaves 20 between neighbours.
constexpr int kOptionHeight = 60;
constexpr int kCloseBoxSize = 44;

// Makes a sprite with a collider, a click listener and a child label. The label is inset by 20 in
// width and 16 in height: a 240 x 60 option gets 220 x 44 for its text. Pass a label pointer to
// receive it; the close box passes null and its label stays without text.
platform::UIButton* OptionButton(platform::GameObject& root, const char* name, float x, float y,
                                 platform::SerialEvent<>::Listener onClick, platform::UILabel** label = nullptr,
                                 int width = kOptionWidth, int height = kOptionHeight) {
  platform::GameObject& child = template_pieces::ToolkitChild(root, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDialogDepth + 1);
  sprite->SetDimensions(width, height);
  platform::UIToolkit::AddWidgetCollider(child);
  auto* button = child.AddComponent<platform::UIButton>();
  button->onClick().AddListener(onClick);
  platform::GameObject& text = template_pieces::ToolkitChild(child, "Label", 0.0f, 0.0f);
  auto* textLabel = text.AddComponent<platform::UILabel>();
  textLabel->SetDepth(kDialogDepth + 2);
  textLabel->SetDimensions(width - 20, height - 16);
  if (label) *label = textLabel;
  return button;
}

}  // namespace

void Component_NGUI_ModalLevelOptions::RegisterTemplate(platform::Engine& engine, const GameRootLink& root) {
  // Made again with each level scene: the dialog answers to the root that built it.
  engine.RegisterTemplate(kPrefabName, [root](platform::GameObject& go) {
    go.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
    auto* dialog = go.AddComponent<Component_NGUI_ModalLevelOptions>();
    dialog->Root = root;
    using template_pieces::Bound;
    // Reused for each option: OptionButton overwrites it, so a label must be given its text and
    // stored in its handle before the next option is made.
    platform::UILabel* label = nullptr;
    dialog->ButtonWorld =
        OptionButton(go, "ButtonWorld", 0.0f, 80.0f,
                     Bound<&Component_NGUI_ModalLevelOptions::Event_WorldButtonPressed>(dialog), &label);
    label->SetText(HudText("Script/LevelExit_ReturnToMap"));
    dialog->ButtonLoadHome =
        OptionButton(go, "ButtonLoadHome", 0.0f, 0.0f,
                     Bound<&Component_NGUI_ModalLevelOptions::Event_CampButtonPressed>(dialog), &label);
    dialog->ButtonLoadHomeLabel = label;
    label->SetText(HudText("Script/LevelExit_ReturnToCamp"));
    // Parented to the camp button so that it moves with it; InitFromDefinition hides it separately
    // when no camp is unlocked, as disabling the button leaves the arrow showing.
    platform::GameObject& arrow = template_pieces::ToolkitChild(dialog->ButtonLoadHome.Get()->gameObject(),
                                                                "ButtonLoadHomeArrowSprite", 100.0f, 0.0f);
    dialog->ButtonLoadHomeArrowSprite = arrow.AddComponent<platform::UISprite>();
    dialog->ButtonReset =
        OptionButton(go, "ButtonReset", 0.0f, -80.0f,
                     Bound<&Component_NGUI_ModalLevelOptions::Event_ResetLevelButtonPressed>(dialog), &label);
    dialog->ButtonResetLabel = label;
    label->SetText(HudText("Script/LevelExit_ResetLevel"));
    dialog->ButtonClose = OptionButton(go, "CloseBox", 128.0f, 150.0f,
                                       Bound<&Component_NGUI_ModalLevelOptions::Event_CloseBoxPressed>(dialog), nullptr,
                                       kCloseBoxSize, kCloseBoxSize);
  });
}

}  // namespace ashvale
