/*
 * Builds the victory dialog's object tree in code as an engine template and fills it from a
 * ModalDefinition. RegisterTemplate supplies the tree and wires both buttons to the dialog.
 * InitFromDefinition then stores the definition, gives the back button the continue action and
 * calls Render, which writes the stored data into the widgets. The state names passed to Switch
 * are used again by Render and by the path lookup for the double offer, so they have to change
 * together.
 */
#include "game/Component_UGUI_ModalChallengeVictory.h"

#include "board/data/MatchObjectDefinition.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;

platform::TextLabel* Label(platform::GameObject& parent, const char* name, float x, float y) {
  return EngineChild(parent, name, x, y, 400.0f, 60.0f).AddComponent<platform::TextLabel>();
}

// Makes a switch with two states, each holding one child object of the same name as the state.
// That shared name is what lets the template find a state's object by path.
StateSwitch* Switch(platform::GameObject& parent, const char* name, const char* first, const char* second) {
  platform::GameObject& object = EngineChild(parent, name, 0.0f, 0.0f, 0.0f, 0.0f);
  auto* states = object.AddComponent<StateSwitch>();
  const char* names[2] = {first, second};
  for (std::size_t i = 0; i < 2; ++i) {
    platform::GameObject& shown = EngineChild(object, names[i], 0.0f, 0.0f, 0.0f, 0.0f);
    states->States[i] = StateSwitch::StateContainer{names[i], {platform::Handle<platform::GameObject>(&shown)}};
  }
  return states;
}

}  // namespace

void Component_UGUI_ModalChallengeVictory::RegisterTemplate(platform::Engine& engine) {
  // A second registration under this name is ignored, so repeated calls keep the first builder.
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({700.0f, 900.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalChallengeVictory>();
    dialog->HeaderLabel = Label(root, "HeaderLabel", 0.0f, 360.0f);
    platform::GameObject& booth = EngineChild(root, "VideoBooth", 0.0f, 120.0f, 300.0f, 300.0f);
    dialog->VideoBooth = booth.AddComponent<Component_UGUI_DrawnObjectIcon>();
    dialog->RewardNameLabel = Label(root, "RewardNameLabel", 0.0f, -80.0f);
    dialog->RewardLevelLabel = Label(root, "RewardLevelLabel", 0.0f, -140.0f);
    dialog->AttributeViews = DragonAttributeViewSet::AddTo(EngineChild(root, "AttributeViews", 0.0f, -200.0f, 160.0f, 48.0f),
                                                           AttributeBadgeToolkit::EngineUI);
    dialog->DragonStateSwitch = Switch(root, "DragonStateSwitch", "Dragon", "NotADragon");
    dialog->DoubleRewardsStateSwitch = Switch(root, "DoubleRewardsStateSwitch", "DoubleReward", "NoDoubleReward");
    platform::GameObject& continueButton = EngineChild(root, kContinueButton, -150.0f, -340.0f, 240.0f, 90.0f);
    continueButton.AddComponent<platform::Image>();
    continueButton.AddComponent<platform::Button>()->onClick().AddListener(
        Bound<&Component_UGUI_ModalChallengeVictory::BT_OnContinueClicked>(dialog));
    // The double offer stands in its state's object.
    platform::GameObject* offer = root.transform().Find("DoubleRewardsStateSwitch/DoubleReward")
                                      ? &root.transform().Find("DoubleRewardsStateSwitch/DoubleReward")->gameObject()
                                      : &root;
    // The button's parent is looked up by path, which works only after the switch above has made
    // its children. If the path does not resolve, the button goes on the root, so the dialog still
    // has it.
    platform::GameObject& doubleButton = EngineChild(*offer, kDoubleButton, 150.0f, -340.0f, 240.0f, 90.0f);
    doubleButton.AddComponent<platform::Image>();
    doubleButton.AddComponent<platform::Button>()->onClick().AddListener(
        Bound<&Component_UGUI_ModalChallengeVictory::BT_OnDoubleRewardsClicked>(dialog));
    // A child of the button rather than of the root, so the cost moves with its button.
    dialog->DoubleRewardGemCost = Label(doubleButton, "DoubleRewardGemCost", 0.0f, 0.0f);
  });
}

void Component_UGUI_ModalChallengeVictory::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // The cast gives null for a definition of another kind. A definition without a reward is still
  // stored but not rendered here, so a later direct call to Render can meet a null reward.
  _definition = std::dynamic_pointer_cast<ModalDefinition>(definition);
  if (!_definition || !_definition->Reward) return;
  // The back button gets the same action as the continue button, so both ways out reach the owner.
  if (auto* back = gameObject().GetComponent<CloseWithBackButton>()) back->HideCallback = _definition->OnContinueCallback;
  Render();
}

// Works from the stored definition alone and can be called again to refresh. Each widget is
// checked on its own, so a missing one skips just its part. A null reward gives an empty name and
// level, selects "NotADragon" and leaves the picture as it was.
void Component_UGUI_ModalChallengeVictory::Render() {
  const ModalDefinition* definition = _definition.get();
  if (!definition) return;
  const MatchObjectDefinition* reward = definition->Reward.get();
  if (StateSwitch* doubled = DoubleRewardsStateSwitch.Get())
    doubled->SetState(definition->DoubleRewards ? "DoubleReward" : "NoDoubleReward");
  if (StateSwitch* dragon = DragonStateSwitch.Get())
    dragon->SetState(reward && reward->IsADragon() ? "Dragon" : "NotADragon");
  if (platform::TextLabel* header = HeaderLabel.Get()) header->SetText(definition->HeaderText);
  if (platform::TextLabel* name = RewardNameLabel.Get()) name->SetText(reward ? reward->Name() : std::string());
  if (platform::TextLabel* level = RewardLevelLabel.Get()) {
    std::string text;
    if (reward && reward->HasVisibleLevel()) {
      text = ScriptLocalization::Get("Script/ObjectLevelLabel_WithNumber");
      const std::string number = std::to_string(reward->VisibleLevel);
      // Replaces each placeholder and resumes after the inserted digits, so inserted text is not
      // searched again. With a text such as "Level {0}" and level 12, the match at 6 gives "Level
      // 12" and the search goes on from 8.
      for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
        text.replace(at, 3, number);
    }
    level->SetText(std::move(text));
  }
  if (Component_UGUI_DrawnObjectIcon* booth = VideoBooth.Get(); booth && reward)
    booth->CreateLayeredObject(reward->PrefabName, Component_UGUI_DrawnObjectIcon::LayerOptions{});
  // Without the offer the cost label keeps its earlier text.
  if (definition->DoubleRewards)
    if (platform::TextLabel* cost = DoubleRewardGemCost.Get()) cost->SetText(std::to_string(definition->DoubleRewardsGemCost));
  if (DragonAttributeViewSet* attributes = AttributeViews.Get())
    attributes->TryRenderMatchObjectDragonAttributes(reward);
}

void Component_UGUI_ModalChallengeVictory::BT_OnContinueClicked() {
  if (_definition && _definition->OnContinueCallback) {
    // The copy keeps the function alive while it runs: the owner's action may close the dialog or
    // replace the definition that holds the original. Hide is not called on this path, so closing
    // is left to that action.
    const std::function<void()> onContinue = _definition->OnContinueCallback;
    onContinue();
    return;
  }
  Hide();
}

}  // namespace ashvale
