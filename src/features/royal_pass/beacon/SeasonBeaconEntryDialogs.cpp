/*
 * Fills the season beacon's entry dialogs with text and button states, and opens the upgrade
 * screen from them. The reward comparison takes its items from its definition, while the portal
 * panel and the dragon power notice read the beacon or the camp when they are set up. Both upgrade
 * buttons end in ShowSeasonBeaconUpgradeScreen, which replaces the open dialogs. The templates at
 * the end attach the labels and state switches these methods write to, so a state name played here
 * must be one its switch was built with.
 */
#include "features/royal_pass/beacon/SeasonBeaconEntryDialogs.h"

#include <optional>

#include "board/data/MatchObjectDefinition.h"
#include "features/beacons/BeaconDialogPieces.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/SeasonBeaconManager.h"
#include "features/royal_pass/beacon/SeasonBeaconUpgrade.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/tooltips/TooltipManager.h"

namespace ashvale {
namespace {

using namespace beacon_dialog;  // NOLINT(google-build-using-namespace): the beacon dialogs' shared pieces

// Sets the named state, and does nothing when the handle no longer reaches a switch, so callers
// need no check of their own.
void Play(const platform::Handle<StateSwitch>& state, const char* name) {
  if (StateSwitch* s = state.Get()) s->SetState(name);
}

// Gives the level line of an item, or an empty string when the id is unknown, its definition is
// null or it has no visible level, which leaves the label blank. With a visible level of 3, the
// "{0}" of the localised text becomes "3".
std::string LevelText(const std::string& id) {
  const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(id);
  if (!definition || !*definition || !(*definition)->HasVisibleLevel()) return {};
  return ReplaceAll(Localise("Script/ObjectLevelLabel_WithNumber"), "{0}", std::to_string((*definition)->VisibleLevel));
}

}  // namespace

void ShowSeasonBeaconUpgradeScreen() {
  // The record is read before CloseAll, so without one the dialogs already open stay open.
  const std::optional<FeatureBeaconExperiment> data = BeaconMissionManager::GetBeaconDataByType(FeatureBeaconType::Season);
  if (!data) return;
  PopupManager::CloseAll();
  PopupManager::Show(std::make_shared<SeasonBeaconUpgradeDefinition>(FeatureBeaconType::Season, *data),
                     PopupAdditionMode::STACK);
}

// The item texts need the reward definition; given another kind, those labels keep their text, but
// the button is still set from the beacon's state and the base dialog still gets the definition.
void ModalDialog_SeasonBeaconRewardUpgrade::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  QVAnalyticsHelper::SendUIEvent_Revised("reward_info", "season tracker screen");
  const auto* upgrade = dynamic_cast<const SeasonBeaconRewardUpgradeDefinition*>(definition.get());
  if (upgrade != nullptr) {
    SetText(_firstAmount, "x" + std::to_string(upgrade->FirstItemAmount));
    SetText(_secondAmount, "x" + std::to_string(upgrade->SecondItemAmount));
    SetText(_firstText, DisplayName(upgrade->FirstItemId));
    SetText(_secondText, DisplayName(upgrade->SecondItemId));
    SetText(_firstLevel, LevelText(upgrade->FirstItemId));
    SetText(_secondLevel, LevelText(upgrade->SecondItemId));
  }
  // A ready beacon gets the "CTA" look. Otherwise the button is secondary, and its badge tells
  // whether a finished mission's reward waits to be claimed.
  if (SeasonBeaconManager::IsReadyToUpgrade(0)) {
    Play(_buttonState, "CTA");
  } else {
    Play(_notReadyNotificationState, SeasonBeaconManager::IsMissionRewardClaimable() ? "Attention" : "None");
    Play(_buttonState, "Secondary");
  }
  UGUI_ModalDialog::InitFromDefinition(definition);
}

void ModalDialog_SeasonBeaconRewardUpgrade::OnUpgradeButton() { ShowSeasonBeaconUpgradeScreen(); }

// Reads the beacon's state once. Nothing here repeats it, so a panel that stays up after a claim
// or an upgrade needs another call to show the change.
void UI_SeasonPortalPanel::Initialize() {
  const bool max = SeasonBeaconManager::IsMaxLevelReached();
  SetText(_description, Localise(max ? "Dialogs/SB_Mission_Subtitle_Max" : "Dialogs/SB_Mission_Subtitle"));
  Play(_notReadyNotificationState, SeasonBeaconManager::IsMissionRewardClaimable() ? "Attention" : "None");
  // The top level is tested first, so "Portal" wins even if the beacon also reports itself ready;
  // below the top, readiness picks between "CTA" and "Secondary".
  Play(_buttonState, max ? "Portal" : SeasonBeaconManager::IsReadyToUpgrade(0) ? "CTA" : "Secondary");
}

// The template has to be registered beforehand. The result is null without a current engine,
// without the template, or when the made object carries no panel, so callers must check it.
UI_SeasonPortalPanel* UI_SeasonPortalPanel::ShowUnder(platform::GameObject& parent) {
  platform::Engine* engine = platform::Engine::Current();
  if (engine == nullptr || !engine->HasTemplate(kTemplate)) return nullptr;
  platform::GameObject* made = engine->InstantiateTemplate(kTemplate, &parent.transform());
  UI_SeasonPortalPanel* panel = made ? made->GetComponent<UI_SeasonPortalPanel>() : nullptr;
  if (panel) panel->Initialize();
  return panel;
}

void UI_SeasonPortalPanel::OnUpgradeClick() {
  QVAnalyticsHelper::SendUIEvent_Revised("go_to_beacon", "season_tracker");
  ShowSeasonBeaconUpgradeScreen();
}

// Static and free of game state, so the text can be built from plain numbers: a power of 120 and a
// threshold of 500 put "120/500" in place of "{DPCOUNT}".
std::string Component_UGUI_ModalSeasonNotEnoughDragonPower::DragonPowerLine(const std::string& term, std::int32_t power,
                                                                            std::int32_t threshold) {
  return ReplaceAll(term, "{DPCOUNT}", std::to_string(power) + "/" + std::to_string(threshold));
}

void Component_UGUI_ModalSeasonNotEnoughDragonPower::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // The threshold is the same one the upgrade screen uses to decide whether its season button is
  // shown.
  SetText(DragonPowerText, DragonPowerLine(Localise("Script/CloudSave_DragonPowerProgress"), CampPower(),
                                           RoyalPassConfigManager::GetDragonPowerThreshold()));
}

// The tooltip is placed from the button's current position, with an offset of 40 on y. Without the
// button there is nothing to anchor it to, and no tooltip is shown.
void Component_UGUI_ModalSeasonNotEnoughDragonPower::OnClick_TooltipButton() {
  platform::GameObject* button = TooltipButton.Get();
  if (button == nullptr) return;
  TooltipManager::ShowTooltip("TooltipDragonPower", button->transform().position(), {0.0f, 40.0f},
                              RectTransformPresets::BottomCenter);
}

// Each template is registered only if its name is still free, so a repeated call leaves the
// earlier registrations alone.
void RegisterSeasonBeaconEntryTemplates(platform::Engine& engine) {
  using template_pieces::EngineStateSwitch;
  if (!engine.HasTemplate(SeasonBeaconRewardUpgradeDefinition::kTemplate)) {
    engine.RegisterTemplate(SeasonBeaconRewardUpgradeDefinition::kTemplate, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 700.0f});
      root.AddComponent<platform::Image>();
      auto* dialog = root.AddComponent<ModalDialog_SeasonBeaconRewardUpgrade>();
      // The two items stand side by side, the first in a column at x -200 and the second at x 200,
      // with name, level and amount going down in steps of 50.
      dialog->_firstText = Label(root, "FirstText", -200.0f, 150.0f);
      dialog->_firstLevel = Label(root, "FirstLevel", -200.0f, 100.0f);
      dialog->_firstAmount = Label(root, "FirstAmount", -200.0f, 50.0f);
      dialog->_secondText = Label(root, "SecondText", 200.0f, 150.0f);
      dialog->_secondLevel = Label(root, "SecondLevel", 200.0f, 100.0f);
      dialog->_secondAmount = Label(root, "SecondAmount", 200.0f, 50.0f);
      platform::Button* upgrade =
          ButtonOf<&ModalDialog_SeasonBeaconRewardUpgrade::OnUpgradeButton>(root, "UpgradeButton", 0.0f, -200.0f, dialog);
      // The state names must match those InitFromDefinition plays: "CTA" and "Secondary" on the
      // button, "Attention" and "None" on the badge.
      dialog->_buttonState = EngineStateSwitch(upgrade->gameObject(), "ButtonState", {"CTA", "Secondary"});
      dialog->_notReadyNotificationState =
          EngineStateSwitch(upgrade->gameObject(), "NotReadyNotification", {"Attention", "None"});
      (void)ButtonOf<&ModalDialog_SeasonBeaconRewardUpgrade::OnCloseButton>(root, "CloseButton", 350.0f, 300.0f, dialog);
    });
  }
  if (!engine.HasTemplate(UI_SeasonPortalPanel::kTemplate)) {
    engine.RegisterTemplate(UI_SeasonPortalPanel::kTemplate, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({600.0f, 200.0f});
      auto* panel = root.AddComponent<UI_SeasonPortalPanel>();
      (void)Label(root, "Title", 0.0f, 70.0f, Localise("Dialogs/Beacon_Seasons_Title"));
      panel->_description = Label(root, "Description", 0.0f, 20.0f);
      platform::Button* go = ButtonOf<&UI_SeasonPortalPanel::OnUpgradeClick>(root, "UpgradeButton", 0.0f, -60.0f, panel);
      // This switch has a third state, "Portal", which Initialize plays at the top level.
      panel->_buttonState = EngineStateSwitch(go->gameObject(), "ButtonState", {"CTA", "Secondary", "Portal"});
      panel->_notReadyNotificationState =
          EngineStateSwitch(go->gameObject(), "NotReadyNotification", {"Attention", "None"});
    });
  }
  if (!engine.HasTemplate(Component_UGUI_ModalSeasonNotEnoughDragonPower::kTemplate)) {
    engine.RegisterTemplate(Component_UGUI_ModalSeasonNotEnoughDragonPower::kTemplate, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 600.0f});
      root.AddComponent<platform::Image>();
      auto* dialog = root.AddComponent<Component_UGUI_ModalSeasonNotEnoughDragonPower>();
      (void)Label(root, "Title", 0.0f, 220.0f, Localise("Dialogs/Season_NotEnoughDP_Title"));
      dialog->DragonPowerText = Label(root, "DragonPowerText", 0.0f, 60.0f);
      // The handle keeps the button's game object, not the button component, because the click
      // handler needs its transform to place the tooltip.
      dialog->TooltipButton =
          &ButtonOf<&Component_UGUI_ModalSeasonNotEnoughDragonPower::OnClick_TooltipButton>(root, "TooltipButton", 250.0f,
                                                                                            60.0f, dialog)
               ->gameObject();
      (void)ButtonOf<&Component_UGUI_ModalSeasonNotEnoughDragonPower::OnCloseClicked>(root, "CloseButton", 0.0f, -200.0f,
                                                                                      dialog);
    });
  }
}

}  // namespace ashvale
