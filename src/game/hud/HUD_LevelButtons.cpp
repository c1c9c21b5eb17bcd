/*
 * Builds and runs three buttons of the level screen: the way out, the win goal and the screen-drag
 * lock. The registered templates create the toolkit widgets and store them in each item's handles.
 * The level-loaded handlers then choose the look and visibility from the root's current level, so
 * the parts stay in their template state until that call. Presses go out to the popup factory, the
 * world map or the in-level HUD. The drag lock lives in the root's saved state, which both the
 * load and the press read and SetScrollLockState writes.
 */
#include "game/hud/HUD_LevelButtons.h"

#include "board/Tween.h"
#include "game/CameraManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LiveEventHooks.h"
#include "game/PopupFactory.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/hud/HudSound.h"
#include "game/tips/table/GameTipTypeID.h"
#include "game/tips/table/TomeTipManager.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/widgets/BouncingArrow.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using Listener = HUD_ContainerItem::Events::SystemEventListener;

constexpr int kButtonDepth = 20;
// Used for the sprite's anchors and for the help arrow's distance, so a new size moves both
// together.
constexpr float kButtonSize = 120.0f;
constexpr int kHelpArrowSize = 56;
constexpr float kHelpArrowGap = 4.0f;

// An empty or expired handle is skipped, so callers need not check whether a part was built.
void Show(const platform::Handle<platform::GameObject>& object, bool on) {
  if (platform::GameObject* o = object.Get()) o->SetActive(on);
}

// Null both without a root and without a loaded level; callers treat the two alike.
Level* CurrentLevel(const GameRootLink& root) {
  GameRoot* game = root.Get();
  return game ? game->CurrentLevel() : nullptr;
}

// A toolkit button of the HUD at an offset from a corner of the safe area (the template's own frame
// over the screen, kept clear of a notch): a sprite with its collider and click.
platform::GameObject* HudButton(platform::GameObject& parent, const char* name, float left, float bottom,
                                bool fromRight, bool fromTop, platform::SerialEvent<>::Listener onClick) {
  // The frame is created first because the four anchors below need it as their target.
  platform::GameObject* safeArea = &Component_NGUI_CanvasSafeArea::AddFrame(parent)->gameObject();
  auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(parent, kButtonDepth);
  platform::GameObject* button = &sprite->gameObject();
  button->SetName(name);
  sprite->SetSpriteName(name);
  // The anchor fraction picks the frame's edge (0 for left or bottom, 1 for right or top) and the
  // offset counts rightward or upward from it. Offsets from the right or top must therefore be
  // negative to stay inside: a left of -140 from the right edge puts the button's sides at -140
  // and -20, which leaves a margin of 20.
  const float h = fromRight ? 1.0f : 0.0f;
  const float v = fromTop ? 1.0f : 0.0f;
  sprite->SetAnchor(platform::UIWidget::Edge::Left, safeArea, h, left);
  sprite->SetAnchor(platform::UIWidget::Edge::Right, safeArea, h, left + kButtonSize);
  sprite->SetAnchor(platform::UIWidget::Edge::Bottom, safeArea, v, bottom);
  sprite->SetAnchor(platform::UIWidget::Edge::Top, safeArea, v, bottom + kButtonSize);
  platform::UIToolkit::AddWidgetCollider(*button);
  button->AddComponent<platform::UIButton>()->onClick().AddListener(onClick);
  // Creating the frame first also put it before the button among the children; this moves it
  // behind again.
  safeArea->transform().SetAsLastSibling();
  return button;
}

platform::GameObject* Part(platform::GameObject& parent, const char* name, bool active = true) {
  platform::GameObject* part = parent.engine().CreateGameObject(name, &parent.transform());
  part->SetActive(active);
  return part;
}

// The values serve as the sign of the arrow's x offset, so they must stay -1 and 1.
enum class Side { Left = -1, Right = 1 };

// The button's help arrow, registered with the template and hidden until a tip or a tutorial
// enables its kind: a part of the button beside it, on the side toward the screen's middle, so that
// it points at the button and shows only while the button does.
void AddHelpArrow(platform::GameObject& templateRoot, platform::GameObject& button, HelpArrowTypeID type,
                  const char* name, Side side) {
  auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(button, kButtonDepth + 1);
  platform::GameObject& arrow = sprite->gameObject();
  arrow.SetName(name);
  sprite->SetSpriteName("HelpArrow");
  sprite->SetDimensions(kHelpArrowSize, kHelpArrowSize);
  // Distance between the two centres: half of each size plus the gap, (120 + 56) / 2 + 4 = 92.
  // Side::Right places the arrow at x = 92 and Side::Left at x = -92.
  const float apart = (kButtonSize + static_cast<float>(kHelpArrowSize)) * 0.5f + kHelpArrowGap;
  arrow.transform().SetLocalPosition({static_cast<float>(side) * apart, 0.0f, 0.0f});
  arrow.SetActive(false);
  // The component goes on the template's root and not on the arrow, so hiding the arrow does not
  // deactivate the object that controls it.
  templateRoot.AddComponent<BouncingArrow>(type, &arrow);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Exit

void HUD_Button_ExitLevel::OnLevelLoaded() {
  // With no level loaded the level look is chosen, so exactly one of the two looks is on after
  // this call.
  const Level* level = CurrentLevel(Root);
  const bool camp = level && level->IsHomeLevel();
  Show(ExitCamp, camp);
  Show(ExitLevel, !camp);
  BouncingArrow::Disable(HelpArrowTypeID::ExitLevel);
}

void HUD_Button_ExitLevel::OnClick_ExitLevel() {
  // Comes before the level check, so a press drops the hint even when there is no level to leave.
  BouncingArrow::Disable(HelpArrowTypeID::ExitLevel);
  GameRoot* game = Root.Get();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  if (!level) return;
  if (level->IsHomeLevel()) {
    UiAnalytics::SendUIEvent("InLevel", "WorldMapButton");
    if (DragonHouseManager::IsMayhemActive())
      DragonHouseManager::Services().TryRegisterMayhemFtueEvent("camp_dialogue", "fail");
    // The id is read before the world map is requested, while the level is still the current one.
    if (AddLevelToBackPath) AddLevelToBackPath(level->ID());
    game->Request_LoadWorldMap();
    return;
  }
  // A level without data is not taken for a challenge and gets the ordinary exit options.
  if (level->Data() && level->Data()->IsChallenge) {
    PopupFactory::ShowChallengeExitOptions();
    return;
  }
  PopupFactory::ShowLevelExitOptions();
}

// ---------------------------------------------------------------------------------------------
// Objective

void HUD_Button_LevelObjective::Subscribe() {
  HUD_ContainerItem::Subscribe();
  if (Events* events = Queue())
    events->Subscribe(SystemEventType::LevelComplete,
                      Listener::Bind<&HUD_Button_LevelObjective::HandleLevelComplete>(this));
}

// Binds the same method and object as Subscribe does, which is how the queue can find the entry to
// remove; change the two together.
void HUD_Button_LevelObjective::Unsubscribe() {
  HUD_ContainerItem::Unsubscribe();
  if (Events* events = Queue())
    events->Unsubscribe(SystemEventType::LevelComplete,
                        Listener::Bind<&HUD_Button_LevelObjective::HandleLevelComplete>(this));
}

void HUD_Button_LevelObjective::OnLevelLoaded() {
  // Clears the glow a win in an earlier level may have left on.
  Show(ToWinGoal_StarGlowRays, false);
  GameRoot* game = Root.Get();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  bool shown = level && level->Data() && level->Data()->HasWinCondition() && level->ID() != k_firstLevelId;
  if (shown) {
    const LiveEventHooks& events = game->LiveEvents();
    // The hook may be unset, which counts as no running event.
    const std::optional<LiveEventInfo> event = events.currentEvent ? events.currentEvent() : std::nullopt;
    // An event with an empty level id hides nothing; only an exact match with the current level
    // does.
    if (event && !event->LevelId.empty() && event->LevelId == level->ID()) shown = false;
  }
  Show(Button, shown);
}

void HUD_Button_LevelObjective::OnLevelWin() {
  // The rays are a child of the button, so they show only while the button itself is active.
  Show(ToWinGoal_StarGlowRays, true);
}

void HUD_Button_LevelObjective::HandleLevelComplete(Events::SystemEvent /*event*/) {
  // The panel is closed along with the button, since the button that toggles it is gone from here
  // on.
  Show(Button, false);
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->HideToWinInfoPanel();
}

void HUD_Button_LevelObjective::OnClick_ToWinButton() {
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->ToWinGoal_InfoPanelToggle();
}

// ---------------------------------------------------------------------------------------------
// Scroll lock

void HUD_Button_ScrollLock::OnLevelLoaded() {
  GameRoot* game = Root.Get();
  // Applies the saved lock to the looks and the camera before the button is shown, so it appears
  // with one look only. Without a root the state is unlocked.
  SetScrollLockState(game && game->ScrollLock_SavedState);
  const Level* level = game ? game->CurrentLevel() : nullptr;
  const bool scorePuzzle = level && level->Data() && level->Data()->IsEventLevel_Type2_ScorePuzzle();
  // With 0 levels won the button stays hidden; from the first win on it shows, except in score
  // puzzles.
  Show(Button, LevelDataManager::GetNumLevelsWon() >= 1 && !scorePuzzle);
}

// The one place that changes the lock: it keeps the looks, the saved state and the camera in step.
// Locked pairs the dark arrows with the bright lock, unlocked the light arrows with the dark lock.
void HUD_Button_ScrollLock::SetScrollLockState(bool locked) {
  Show(Obj_ArrowsDark, locked);
  Show(Obj_LockBright, locked);
  Show(Obj_BorderLocked, locked);
  Show(Obj_LabelLocked, locked);
  Show(Obj_ArrowsLight, !locked);
  Show(Obj_LockDark, !locked);
  Show(Obj_BorderUnlocked, !locked);
  Show(Obj_LabelUnlocked, !locked);
  if (GameRoot* game = Root.Get()) game->ScrollLock_SavedState = locked;
  if (CameraManager* camera = CameraManager::Instance()) camera->isLocked = locked;
  // Runs after the labels were switched, so the punch plays on the label now showing.
  if (platform::GameObject* label = (locked ? Obj_LabelLocked : Obj_LabelUnlocked).Get())
    Tween::PunchScale(*label, locked ? k_punchActive : k_punchDeActive, k_punchMagnitude);
}

void HUD_Button_ScrollLock::OnClick_ScrollLockButton() {
  UiAnalytics::SendUIEvent("HUD", "ScrollLockButton");
  GameRoot* game = Root.Get();
  // Flips the saved state and not the look on screen; SetScrollLockState then saves the result for
  // the next press.
  const bool locked = !(game && game->ScrollLock_SavedState);
  SetScrollLockState(locked);
  (void)TomeTipManager::ShowGameTip(GameTipTypeID::Tip_ScreenDragLock);
  BouncingArrow::Disable(HelpArrowTypeID::ScrollLock);
  // The sound follows scrolling, not the lock: locking turns scrolling off and plays the off
  // sound.
  HudSound::Play(locked ? SoundClipId::SFX_OptionToggleOff : SoundClipId::SFX_OptionToggleOn);
}

// ---------------------------------------------------------------------------------------------
// Templates

void RegisterHudLevelButtonTemplates(platform::Engine& engine, const GameRootLink& root) {
  {
    // The link is captured by value because the template is run after this function has returned.
    engine.RegisterTemplate(HUD_Button_ExitLevel::kTemplateName, [root](platform::GameObject& go) {
      auto* item = go.AddComponent<HUD_Button_ExitLevel>();
      item->Root = root;
      // Measured from the top left: the button spans -140 to -20 below the top edge.
      platform::GameObject* button =
          HudButton(go, "ExitButton", 20.0f, -140.0f, false, true,
                    platform::SerialEvent<>::Listener::Bind<&HUD_Button_ExitLevel::OnClick_ExitLevel>(item));
      // Both looks start hidden; OnLevelLoaded turns on the one that fits.
      item->ExitCamp = Part(*button, "ExitCamp", false);
      item->ExitLevel = Part(*button, "ExitLevel", false);
      AddHelpArrow(go, *button, HelpArrowTypeID::ExitLevel, "HelpArrow_ExitLevel", Side::Right);
    });
  }
  {
    engine.RegisterTemplate(HUD_Button_LevelObjective::kTemplateName, [root](platform::GameObject& go) {
      auto* item = go.AddComponent<HUD_Button_LevelObjective>();
      item->Root = root;
      // Spans -280 to -160 from the top, so it sits 20 below the exit button, whose lower edge is
      // at -140.
      platform::GameObject* button =
          HudButton(go, "ToWinButton", 20.0f, -280.0f, false, true,
                    platform::SerialEvent<>::Listener::Bind<&HUD_Button_LevelObjective::OnClick_ToWinButton>(item));
      // Hidden until OnLevelLoaded has checked the level, so it does not flash up where it is not
      // wanted.
      button->SetActive(false);
      item->Button = button;
      item->ToWinGoal_StarGlowRays = Part(*button, "ToWinGoal_StarGlowRays", false);
      // The win goal's arrow: the button opens the goal's panel, whose showing hides the arrow.
      AddHelpArrow(go, *button, HelpArrowTypeID::LevelWinGoal, "HelpArrow_LevelWinGoal", Side::Right);
    });
  }
  {
    engine.RegisterTemplate(HUD_Button_ScrollLock::kTemplateName, [root](platform::GameObject& go) {
      auto* item = go.AddComponent<HUD_Button_ScrollLock>();
      item->Root = root;
      platform::GameObject* button =
          HudButton(go, "ScrollLockButton", -140.0f, 20.0f, true, false,
                    platform::SerialEvent<>::Listener::Bind<&HUD_Button_ScrollLock::OnClick_ScrollLockButton>(item));
      button->SetActive(false);
      item->Button = button;
      // These eight parts start active, both looks at once; the inactive button hides them until
      // SetScrollLockState has picked one set.
      item->Obj_LockBright = Part(*button, "Obj_LockBright");
      item->Obj_LockDark = Part(*button, "Obj_LockDark");
      item->Obj_ArrowsLight = Part(*button, "Obj_ArrowsLight");
      item->Obj_ArrowsDark = Part(*button, "Obj_ArrowsDark");
      item->Obj_BorderLocked = Part(*button, "Obj_BorderLocked");
      item->Obj_BorderUnlocked = Part(*button, "Obj_BorderUnlocked");
      item->Obj_LabelLocked = Part(*button, "Obj_LabelLocked");
      item->Obj_LabelUnlocked = Part(*button, "Obj_LabelUnlocked");
      // The button stands at the right edge, so its arrow goes to the left, toward the middle.
      AddHelpArrow(go, *button, HelpArrowTypeID::ScrollLock, "HelpArrow_ScrollLock", Side::Left);
    });
  }
}

}  // namespace ashvale
