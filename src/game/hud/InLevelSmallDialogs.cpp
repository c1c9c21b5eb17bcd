/*
 * Fills and builds the small in-level dialogs: the wake-a-dragon offer, the fog goal panel, the
 * mood points panel, the camp hint and the boon banner. RegisterSmallDialogTemplates gives the
 * engine one builder per template, and each builder creates the parts and stores them in the
 * component's handles. The three modal dialogs then receive a definition through
 * InitFromDefinition, cast it to their own type and write its data into those handles. The camp
 * hint works from the level data alone, once, in Start. Handles are tested before use, so a part
 * or board object that is gone leaves its text or picture unfilled.
 */
#include "game/hud/InLevelSmallDialogs.h"

#include "assets/audio/AudioManager.h"
#include "board/BaseFogArea.h"
#include "core/TextFormat.h"
#include "game/Goal.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/hud/HudText.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "ui/dialogs/ToolkitDialogLayout.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// A term's text with its placeholders filled; a malformed translation is shown as it stands.
template <class... Args>
std::string Formatted(const std::string& text, const Args&... args) {
  // A translation can hold a placeholder that the arguments do not match. Catching the error here
  // keeps the dialog opening with the raw text, and the warning names that text so it can be
  // found.
  try {
    return TextFormat::Format(text, args...);
  } catch (const std::exception& error) {
    platform::EngineLog::LogWarning("HUD: the text \"" + text + "\" does not format: " + error.what());
    return text;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Wake a dragon

ModalWakeDragonDefinition::ModalWakeDragonDefinition(Monster& monster)
    : ModalDialogDefinition(kPrefabName), m_monster(&monster) {}

void Component_NGUI_ModalWakeDragon::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // The cast definition is kept because OnConfirm and OnCancel read their callbacks from it later.
  // It is stored before the monster is checked, so the buttons still work when the monster no
  // longer exists and the picture and text stay unfilled.
  _definition = std::dynamic_pointer_cast<ModalWakeDragonDefinition>(definition);
  Monster* monster = _definition ? _definition->m_monster.Get() : nullptr;
  if (!monster) return;
  if (Component_NGUI_DrawnObjectIcon* icon = DragonIcon.Get()) (void)icon->DrawObject(monster->PrefabName(), true);
  // Without a monster definition the line still appears, with a work capacity of 0.
  const MonsterDefinition* type = monster->MonsterDef();
  if (platform::UILabel* label = DragonDescriptionLabel.Get())
    label->SetText(
        Formatted(HudText("Script/RV_Wake_GetDialog_Body_2"), monster->FirstName, type ? type->WorkCapacity : 0));
}

void Component_NGUI_ModalWakeDragon::OnConfirm() {
  // The local copy holds the definition, and with it the running callback, alive even if hiding
  // the dialog or the callback itself releases the dialog's own reference. The dialog is hidden
  // first, so the callback starts with it already closing.
  const auto definition = _definition;
  Hide();
  if (definition && definition->ConfirmCallback) definition->ConfirmCallback();
}

void Component_NGUI_ModalWakeDragon::OnCancel() {
  // Same order and same local copy as OnConfirm, but it ends in CloseCallback. A definition with
  // no callback set just closes.
  const auto definition = _definition;
  Hide();
  if (definition && definition->CloseCallback) definition->CloseCallback();
}

// ---------------------------------------------------------------------------------------------
// Fog goal panel

Component_UGUI_FogGoalInfoPanel::ModalDefinition::ModalDefinition(BaseFogArea& area)
    : ModalDialogDefinition(kPrefabName), FogArea(&area) {}

void Component_UGUI_FogGoalInfoPanel::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // Each step may give null: a definition of another type, an area that has gone since the panel
  // was requested, or an area whose goal is not a Goal. In each case the labels keep what the
  // template gave them.
  const auto own = std::dynamic_pointer_cast<ModalDefinition>(definition);
  BaseFogArea* area = own ? own->FogArea.Get() : nullptr;
  const Goal* goal = area ? dynamic_cast<const Goal*>(area->Goal()) : nullptr;
  if (!goal) return;
  if (platform::TextLabel* text = FogGoals_GoalText.Get()) text->SetText(goal->Text());
  if (platform::TextLabel* count = FogGoals_ObjectiveCount.Get()) count->SetText(goal->CountLabelText());
  // The shared help text goes through the colour conversion because this label is an engine
  // TextLabel, while the localised text may carry the older toolkit's colour tags.
  if (platform::TextLabel* help = FogGoals_HelpText.Get())
    help->SetText(UIUtils::ConvertNGUIColorText(HudText("Dialogs/EvilFog_HelpText")));
}

// ---------------------------------------------------------------------------------------------
// Mood points

Component_UGUI_ModalDragonHouse_MoodPoints::ModalDefinition::ModalDefinition(const FogGoal* goal,
                                                                             std::int32_t currentPoints)
    : ModalDialogDefinition(kPrefabName), moodPointsTarget(goal ? goal->FogGoalTotal() : 0), moodPointCur(currentPoints) {}

// Shows the title followed by current and target points: 12 points against a target of 40 end in
// "12/40". Both numbers were copied when the definition was built, so neither the goal nor later
// point changes matter here.
void Component_UGUI_ModalDragonHouse_MoodPoints::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto own = std::dynamic_pointer_cast<ModalDefinition>(definition);
  if (!own) return;
  if (platform::TextLabel* points = _moodPoints.Get())
    points->SetText(TextFormat::Format("{0} {1}/{2}", {ScriptLocalization::Get("Goals/Title/DragonHouseFog"),
                                                       own->moodPointCur, own->moodPointsTarget}));
  // Reached even when the label is absent, but not for a definition of another type.
  AudioManager::Play(SoundClipId::SFX_OpenTomeTip);
}

// ---------------------------------------------------------------------------------------------
// Camp hint

void Component_NGUI_ToUnlockCamp::Start() {
  // Without the unlocking level there is nothing to count towards, so the component removes itself
  // and leaves its game object in place.
  const LevelData* unlocking = LevelDataManager::Item(k_levelIDThatUnlocksCamp);
  if (!unlocking) {
    engine().Destroy(this);
    return;
  }
  const int won = LevelDataManager::GetNumLevelsWon();
  // Hides the whole object, not only the container, while fewer than 3 levels are won or once the
  // unlocking level has been completed.
  if (won < k_numLevelsBeforeWhichDoNotShow || unlocking->EverCompleted()) {
    gameObject().SetActive(false);
    return;
  }
  // At least 3 levels are won by now, so the count starts at 3 or lower: 3 won leaves 3, and 5 won
  // leaves 1.
  const int left = k_numLevelsToUnlockCamp - won;
  std::string text = HudText("Script/ToUnlockCamp");
  const std::string count = std::to_string(left);
  // Replaces every "{0}", as a translation may repeat it. The search resumes behind the inserted
  // digits, so inserted text is not scanned again.
  for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + count.size()))
    text.replace(at, 3, count);
  // The translation is written for the plural, so a count of 1 swaps each plural word for the
  // singular. An empty plural must be skipped, since an empty search string matches at every
  // position and the loop would not end. Resuming behind the singular also keeps the loop finite
  // when the singular contains the plural.
  if (left == 1) {
    const std::string plural = HudText("Script/GameLevel_Plural");
    const std::string singular = HudText("Script/GameLevel_Singular");
    if (!plural.empty())
      for (std::size_t at = text.find(plural); at != std::string::npos; at = text.find(plural, at + singular.size()))
        text.replace(at, plural.size(), singular);
  }
  if (platform::UILabel* label = m_label.Get()) label->SetText(std::move(text));
  // The container is switched on last, when the label already has its final text.
  if (platform::GameObject* container = m_container.Get()) container->SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// Boon banner

void Component_UGUI_EndBoonPointsBanner::Init(std::int32_t currentBoonPoints) {
  // Writes the bare number. The banner has no definition, so whoever creates it has to call Init.
  if (platform::TextLabel* text = pointsText.Get()) text->SetText(std::to_string(currentBoonPoints));
}

// ---------------------------------------------------------------------------------------------
// Templates

namespace {

// Base depth of the toolkit dialog: the panel takes 50, button sprites and the dragon icon 51, and
// the description text 52, above them.
constexpr int kDialogDepth = 50;

platform::TextLabel* EngineLabel(platform::GameObject& parent, const char* name, float x, float y) {
  return template_pieces::EngineChild(parent, name, x, y, 400.0f, 60.0f).AddComponent<platform::TextLabel>();
}

// The sprite gets its size before the collider is added, because the collider takes its extent
// from the widget. Changing the size afterwards would leave the tap area behind.
void ToolkitButton(platform::GameObject& parent, const char* name, float x, float y,
                   platform::SerialEvent<>::Listener onClick, int width = toolkit_dialog::kButtonWidth,
                   int height = toolkit_dialog::kButtonHeight) {
  platform::GameObject& child = template_pieces::ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDialogDepth + 1);
  sprite->SetDimensions(width, height);
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(onClick);
}

}  // namespace

// Each template is registered only if its name is still free, so calling this again does nothing
// and a template registered earlier under the same name stays.
void RegisterSmallDialogTemplates(platform::Engine& engine) {
  using template_pieces::Bound;
  if (!engine.HasTemplate(ModalWakeDragonDefinition::kPrefabName)) {
    engine.RegisterTemplate(ModalWakeDragonDefinition::kPrefabName, [](platform::GameObject& root) {
      root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
      auto* dialog = root.AddComponent<Component_NGUI_ModalWakeDragon>();
      using namespace toolkit_dialog;
      platform::GameObject& label = template_pieces::ToolkitChild(root, "DragonDescriptionLabel", 0.0f, kBodyY);
      auto* text = label.AddComponent<platform::UILabel>();
      text->SetDepth(kDialogDepth + 2);
      text->SetDimensions(kLabelWidth, 60);
      dialog->DragonDescriptionLabel = text;
      dialog->DragonIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(
          template_pieces::ToolkitChild(root, "DragonIcon", 0.0f, kPictureY), kIconSize, kDialogDepth + 1);
      ToolkitButton(root, "ConfirmButton", kButtonApart, kButtonY,
                    Bound<&Component_NGUI_ModalWakeDragon::OnConfirm>(dialog));
      // The close box goes through OnCancel rather than straight to Hide, so that CloseCallback
      // runs as well.
      ToolkitButton(root, "CloseBox", kCloseBoxX, kCloseBoxY, Bound<&Component_NGUI_ModalWakeDragon::OnCancel>(dialog),
                    kCloseBoxSize, kCloseBoxSize);
    });
  }
  if (!engine.HasTemplate(Component_UGUI_FogGoalInfoPanel::kPrefabName)) {
    engine.RegisterTemplate(Component_UGUI_FogGoalInfoPanel::kPrefabName, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({600.0f, 400.0f});
      auto* panel = root.AddComponent<Component_UGUI_FogGoalInfoPanel>();
      panel->FogGoals_GoalText = EngineLabel(root, "FogGoals_GoalText", 0.0f, 100.0f);
      panel->FogGoals_ObjectiveCount = EngineLabel(root, "FogGoals_ObjectiveCount", 0.0f, 20.0f);
      panel->FogGoals_HelpText = EngineLabel(root, "FogGoals_HelpText", 0.0f, -80.0f);
      platform::GameObject& close = template_pieces::EngineChild(root, "CloseBox", 260.0f, 170.0f, 80.0f, 80.0f);
      close.AddComponent<platform::Image>();
      // Hide is bound as a member of the base class, so the panel pointer is cast to that base to
      // match.
      close.AddComponent<platform::Button>()->onClick().AddListener(
          Bound<&UGUI_ModalDialog::Hide>(static_cast<UGUI_ModalDialog*>(panel)));
    });
  }
  if (!engine.HasTemplate(Component_UGUI_ModalDragonHouse_MoodPoints::kPrefabName)) {
    engine.RegisterTemplate(Component_UGUI_ModalDragonHouse_MoodPoints::kPrefabName, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({600.0f, 400.0f});
      auto* panel = root.AddComponent<Component_UGUI_ModalDragonHouse_MoodPoints>();
      panel->_moodPoints = EngineLabel(root, "_moodPoints", 0.0f, 40.0f);
      platform::GameObject& go = template_pieces::EngineChild(root, "GoButton", 0.0f, -120.0f, 200.0f, 80.0f);
      go.AddComponent<platform::Image>();
      go.AddComponent<platform::Button>()->onClick().AddListener(
          Bound<&Component_UGUI_ModalDragonHouse_MoodPoints::OnGoClicked>(panel));
      platform::GameObject& close = template_pieces::EngineChild(root, "CloseBox", 260.0f, 170.0f, 80.0f, 80.0f);
      close.AddComponent<platform::Image>();
      close.AddComponent<platform::Button>()->onClick().AddListener(
          Bound<&Component_UGUI_ModalDragonHouse_MoodPoints::OnCloseClicked>(panel));
    });
  }
  if (!engine.HasTemplate(Component_UGUI_EndBoonPointsBanner::kTemplateName)) {
    engine.RegisterTemplate(Component_UGUI_EndBoonPointsBanner::kTemplateName, [](platform::GameObject& root) {
      auto* banner = root.AddComponent<Component_UGUI_EndBoonPointsBanner>();
      // Init writes into this handle, so it must be set while the template is being built.
      banner->pointsText = EngineLabel(root, "pointsText", 0.0f, 0.0f);
    });
  }
}

}  // namespace ashvale
