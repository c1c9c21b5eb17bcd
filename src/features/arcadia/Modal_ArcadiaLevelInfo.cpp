/*
 * Shows the player's arcane level and the power gathered within it. Show runs the base dialog and
 * then SetUp, which reads the power system and the saved power, picks one of two panel states and
 * hands the numbers to the progress bar's controller. The template at the end builds the objects
 * and fills in the handles that SetUp uses.
 */
#include "features/arcadia/Modal_ArcadiaLevelInfo.h"

#include <utility>
#include <vector>

#include "assets/audio/AudioManager.h"
#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "features/arcadia/ArcanePowerSystem.h"
#include "features/arcadia/UiProgressBarController.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/anim/StateAnimation.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

std::shared_ptr<Modal_ArcadiaLevelInfo::ArcadiaArcaneLevelModalDefinition>
Modal_ArcadiaLevelInfo::GetArcadiaArcaneLevelModalDefinition() {
  // Each call replaces the static definition; an earlier one lives on for as long as a caller
  // holds its pointer.
  _arcadiaArcaneLevelModalDefinition = std::make_shared<ArcadiaArcaneLevelModalDefinition>();
  return _arcadiaArcaneLevelModalDefinition;
}

void Modal_ArcadiaLevelInfo::Show() {
  UGUI_ModalDialog::Show();
  SetUp();
}

void Modal_ArcadiaLevelInfo::SetUp() {
  const ArcanePowerSystem* power = QuorHandler::GetSystem<ArcanePowerSystem>();
  // Without the power system there is nothing to show: no sound plays, and the panel, the bar and
  // _maxLevel stay as they were.
  if (!power) return;
  // The power system's own last level: one past the table's entries would show a level that
  // cannot be reached.
  _maxLevel = power->MaxArcaneLevel();
  AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
  const std::int32_t level = power->GetCurrentLevel();
  // With a last level of 5, level 4 plays "InProgress" and level 5 plays "MaxedOut".
  if (StateAnimation* panel = _panelStateAnim.Get()) panel->PlayState(level < _maxLevel ? k_stateInProgress : k_stateMaxedOut);
  const ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
  // Missing save data counts as 0 power. The controller gets the saved total and takes off the
  // current level's share itself. The null tap handler leaves the controller's present one in
  // place.
  if (UiProgressBarController* bar = _progressBarController.Get())
    bar->Init(save ? save->CurrentArcanePower() : 0, level, _maxLevel, ScriptLocalization::Get(k_maxTextTerm),
              power->GetLevelExperienceMap(), nullptr);
}

// --- Template

namespace {

using template_pieces::Bound;
using template_pieces::EngineButton;
using template_pieces::EngineChild;

// Builds one state that sets every listed part, so entering it also hides what the other state had
// shown.
StateModel ShowOnly(const char* name, platform::GameObject* shown, const std::vector<platform::GameObject*>& parts) {
  StateModel model;
  model.State = name;
  model.StateActionModels.emplace();
  for (platform::GameObject* part : parts) {
    StateActionModel action;
    action.uiAction = UiAction::SetActive;
    action.setActiveActionData = std::make_shared<SetActiveActionData>(SetActiveActionData{part, part == shown});
    model.StateActionModels->push_back(std::move(action));
  }
  return model;
}

}  // namespace

void RegisterArcadiaLevelInfoTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(Modal_ArcadiaLevelInfo::ArcadiaArcaneLevelModalDefinition::k_template)) return;
  engine.RegisterTemplate(Modal_ArcadiaLevelInfo::ArcadiaArcaneLevelModalDefinition::k_template, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 900.0f});
    auto* dialog = root.AddComponent<Modal_ArcadiaLevelInfo>();
    platform::GameObject& panel = EngineChild(root, "Panel", 0.0f, 0.0f, 800.0f, 900.0f);
    platform::GameObject& inProgress = EngineChild(panel, Modal_ArcadiaLevelInfo::k_stateInProgress, 0.0f, 250.0f, 700.0f, 100.0f);
    platform::GameObject& maxedOut = EngineChild(panel, Modal_ArcadiaLevelInfo::k_stateMaxedOut, 0.0f, 250.0f, 700.0f, 100.0f);
    // Both parts start hidden until SetUp plays a state.
    inProgress.SetActive(false);
    maxedOut.SetActive(false);
    // Both states list the same two parts; a part left out of one would keep its visibility when
    // that state is entered.
    dialog->_panelStateAnim = panel.AddComponent<StateAnimation>(
        std::vector<StateModel>{ShowOnly(Modal_ArcadiaLevelInfo::k_stateInProgress, &inProgress, {&inProgress, &maxedOut}),
                                ShowOnly(Modal_ArcadiaLevelInfo::k_stateMaxedOut, &maxedOut, {&inProgress, &maxedOut})});
    dialog->_progressBarController = &AddArcaneLevelBar(root, 0.0f, 0.0f);
    EngineButton(root, "CloseButton", 360.0f, 410.0f, 80.0f, 80.0f, Bound<&Modal_ArcadiaLevelInfo::Hide>(dialog));
  });
}

}  // namespace ashvale
