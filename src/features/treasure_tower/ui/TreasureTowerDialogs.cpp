/*
 * Runs the tower's in-run dialogs and builds their templates. A dialog is filled in
 * InitFromDefinition, which calls the base class first, then takes what it needs from the
 * definition and renders. Buttons either queue an action on the manager or change the scene's
 * state, and they close the dialog through Hide, where the close callbacks run. The leave and
 * collect dialogs share one routine for the list of earned rewards. The template builders wire up
 * the labels, looks and buttons that the Render methods later address by handle or by state name.
 */
#include "features/treasure_tower/ui/TreasureTowerDialogs.h"

#include <algorithm>
#include <regex>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "features/treasure_tower/TreasureTowerSceneManager.h"
#include "features/treasure_tower/ui/Component_UGUI_ModalTreasureTowerEntry.h"
#include "features/treasure_tower/ui/TreasureTowerListPieces.h"
#include "features/treasure_tower/ui/TreasureTowerLootWidget.h"
#include "features/treasure_tower/ui/TreasureTowerRewardCard.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using template_pieces::EngineChild;
using View = TreasureTowerViewState;
using Action = TreasureTowerAction::ActionType;

// May be null when no tower scene exists, so each caller tests the result.
TreasureTowerSceneManager* Scene() { return TreasureTowerSceneManager::TryGetInstance(); }

// The scene's earned rewards, sorted for display, as cards without the appear animation.
void FillEarnedRewards(QVScrollView* view) {
  TreasureTowerSceneManager* scene = Scene();
  // Leaves the list as it was when there is no scene to read from.
  if (!scene || !view) return;
  // This vector is local, so the sort does not touch the scene's order and the rewards can be
  // moved into the cards below.
  std::vector<SaveData_TreasureTowerReward> rewards = scene->GetEarnedRewards();
  std::sort(rewards.begin(), rewards.end(), &TreasureTowerSceneManager::EarnedRewardsSort);
  // Render may run again on the same view, and without the clearing the cards would pile up.
  view->Clear();
  for (SaveData_TreasureTowerReward& reward : rewards)
    view->AddElement(std::make_shared<TreasureTowerRewardCardData>(std::move(reward), false));
  view->JumpToStart();
}

// The back key's action of a dialog that carries the closer.
void BindBackButton(platform::Component& dialog, std::function<void()> action) {
  // A dialog without the closer component gets no binding, and the action is dropped.
  if (auto* back = dialog.gameObject().GetComponent<CloseWithBackButton>()) back->HideCallback = std::move(action);
}

}  // namespace

// The arguments are the floors left to the next jackpot floor, to the super jackpot floor and to
// the top floor. The result is a text key and, for the plural texts, the number to put in it. For
// example, 3, 8, 10 gives the treasure room text with "3", and 3, 3, 10 gives the super treasure
// room text with "3".
TreasureTowerLeaveText LeaveTextFor(std::int32_t a, std::int32_t b, std::int32_t c) {
  // With no jackpot floor ahead (negative), or with the top floor nearer than it, the text speaks
  // of the grand prize: 5, 5, 2 gives "2". A top floor at 1 or less uses the singular text, which
  // takes no number.
  if (a < 0 || c < a) {
    if (c > 1) return {"Dialogs/TreasureTower_Dialogue_FloorsAwayGrandPrize", std::to_string(c)};
    return {"Dialogs/TreasureTower_Dialogue_FloorAwayGrandPrize", {}};
  }
  // Equal distances mean that the next jackpot floor is the super one.
  if (a == b) {
    // One floor away and already there have texts of their own without a number, both here and for
    // the ordinary room below.
    if (a == 1) return {"Dialogs/TreasureTower_Dialogue_FloorAwaySuperTreasureRoom", {}};
    if (a == 0) return {"Dialogs/TreasureTower_Dialogue_InSuperTreasureRoom", {}};
    return {"Dialogs/TreasureTower_Dialogue_FloorsAwaySuperTreasureRoom", std::to_string(a)};
  }
  if (a == 1) return {"Dialogs/TreasureTower_Dialogue_FloorAwayTreasureRoom", {}};
  if (a == 0) return {"Dialogs/TreasureTower_Dialogue_InTreasureRoom", {}};
  return {"Dialogs/TreasureTower_Dialogue_FloorsAwayTreasureRoom", std::to_string(a)};
}

// --- Leave

void Component_UGUI_ModalTreasureTowerConfirmLeave::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto* leave = dynamic_cast<const ModalTreasureTowerConfirmLeaveDefinition*>(definition.get());
  // A definition of another type ends the setup here, before any button data or list is set.
  if (!leave) return;
  _actionParams = leave->ActionParams;
  // A copy, so that Hide can use up the dialog's own callback without changing the definition.
  _closeCallback = leave->CloseCallback;
  // The view is initialised once; a dialog set up again keeps it.
  if (QVScrollView* view = EarnedRewardsScrollView.Get(); view && !view->IsInitialized())
    view->Initialize(EarnedRewardsCardPrefab);
  const TreasureTowerSceneManager* scene = Scene();
  // The back key must queue the cancel action that fits the scene's state. This is the same test
  // by which Render picks the look, so the key and the visible cancel button agree.
  if (scene && scene->State() == View::WaitingForConfirmLeaveWithoutRewards)
    BindBackButton(*this, [this] { BT_GoBack(); });
  else
    BindBackButton(*this, [this] { BT_CancelLeaveWithRewards(); });
  Render();
}

void Component_UGUI_ModalTreasureTowerConfirmLeave::Render() {
  TreasureTowerSceneManager* scene = Scene();
  // Hide brings the HUD back.
  if (scene) scene->HideHUD();
  const bool withoutRewards = scene && scene->State() == View::WaitingForConfirmLeaveWithoutRewards;
  UIUtils::SafeSetState(StateSwitchRef, withoutRewards ? "LeaveWithoutRewards" : "LeaveWithRewards");
  TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  if (manager) UIUtils::SafeSetText(PayToContinueGemCostLabel, std::to_string(manager->GetPayToContinueGemCost()));
  // Without a manager the three -1 values lead to the singular grand prize text, so the label is
  // still filled.
  const TreasureTowerLeaveText text =
      manager ? LeaveTextFor(manager->GetNumFloorsUntilNextJackpotFloor(), manager->GetNumFloorsUntilSuperJackpotFloor(),
                             manager->GetNumFloorsUntilTopFloor())
              : LeaveTextFor(-1, -1, -1);
  const std::string shown = treasure_tower_text::Term(text.term.c_str(), text.value);
  // Both looks get the same sentence, since only the state switch decides which of the two labels
  // is seen.
  UIUtils::SafeSetText(LeaveWithRewardsLabel, shown);
  UIUtils::SafeSetText(LeaveWithoutRewardsLabel, shown);
  FillEarnedRewards(EarnedRewardsScrollView.Get());
}

void Component_UGUI_ModalTreasureTowerConfirmLeave::Hide() {
  if (TreasureTowerSceneManager* scene = Scene(); scene && UI.manager && UI.manager()) scene->ShowHUD();
  UGUI_ModalDialog::Hide();
  if (_closeCallback) {
    // Once: a second hide of the same dialog does not call it again.
    std::function<void()> callback = std::move(_closeCallback);
    // A moved-from std::function has no guaranteed state, so it is emptied by hand. This happens
    // before the call, so a callback that hides the dialog again does not run a second time.
    _closeCallback = nullptr;
    callback();
  }
}

// Sends the choice together with the parameters the dialog was opened with. Without a manager
// nothing is queued.
void Component_UGUI_ModalTreasureTowerConfirmLeave::Enqueue(Action type) {
  if (TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr)
    manager->EnqueueTreasureTowerAction(type, _actionParams);
}

// The order differs from the other choices: the dialog closes and its callback runs before the
// action is queued. In the others the action is already queued when the callback runs.
void Component_UGUI_ModalTreasureTowerConfirmLeave::BT_ConfirmLeaveWithRewards() {
  Hide();
  Enqueue(Action::ConfirmLeaveWithRewards);
}

void Component_UGUI_ModalTreasureTowerConfirmLeave::BT_CancelLeaveWithRewards() {
  Enqueue(Action::CancelLeaveWithRewards);
  Hide();
}

void Component_UGUI_ModalTreasureTowerConfirmLeave::BT_ConfirmLeaveWithoutRewards() {
  Enqueue(Action::ConfirmLeaveWithoutRewards);
  Hide();
}

// When purchases are disabled the dialog stays open with only an error logged, so the player can
// still choose another button. The gem balance is not looked at here.
void Component_UGUI_ModalTreasureTowerConfirmLeave::BT_PayToContinue() {
  if (UI.canMakePurchase && UI.canMakePurchase()) {
    Enqueue(Action::PayToContinue);
    Hide();
    return;
  }
  if (UI.logError) UI.logError("Failed to pay to continue Treasure Tower after Zomblin, purchases are disabled!");
}

// Also the back key's action in the state without rewards.
void Component_UGUI_ModalTreasureTowerConfirmLeave::BT_GoBack() {
  Enqueue(Action::CancelLeaveWithoutRewards);
  Hide();
}

// --- Collect

void Component_UGUI_ModalTreasureTowerCollectRewards::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  if (QVScrollView* view = EarnedRewardsScrollView.Get(); view && !view->IsInitialized())
    view->Initialize(EarnedRewardsCardPrefab);
  // The back key does the same as the button, so either way of closing leads out of the feature.
  BindBackButton(*this, [this] { BT_Continue(); });
  Render();
}

void Component_UGUI_ModalTreasureTowerCollectRewards::Render() { FillEarnedRewards(EarnedRewardsScrollView.Get()); }

// The dialog is closed first, and only then is the scene asked to leave. Without a scene it just
// closes.
void Component_UGUI_ModalTreasureTowerCollectRewards::BT_Continue() {
  Hide();
  if (TreasureTowerSceneManager* scene = Scene()) scene->TryChangeState(View::ExitFeature, nullptr);
}

// --- Item info

std::string Component_UGUI_ModalTreasureTowerItemInfoPopup::ColourCodesToBold(std::string text) {
  // The search goes on behind the inserted text, so a replacement is never searched again and the
  // loop ends.
  const auto replaceAll = [](std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  };
  // The closing code must go first, or the two steps below would turn "[-]" into "<color=#->". In
  // full, "[ff0000]Hot[-]" becomes "<color=#ff0000>Hot</color>" and at last "<b>Hot</b>".
  replaceAll(text, "[-]", "</color>");
  replaceAll(text, "[", "<color=#");
  replaceAll(text, "]", ">");
  // The six dots match a code of exactly six characters, whichever they are.
  text = std::regex_replace(text, std::regex("<color=#......>"), "<b>");
  replaceAll(text, "</color>", "</b>");
  return text;
}

void Component_UGUI_ModalTreasureTowerItemInfoPopup::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // The cast gives null for a definition of another type, which Render accepts.
  Render(dynamic_cast<const ModalTreasureTowerItemInfoPopupDefinition*>(definition.get()));
}

void Component_UGUI_ModalTreasureTowerItemInfoPopup::Render(const ModalTreasureTowerItemInfoPopupDefinition* definition) {
  // Nothing is written without a definition. The download notice uses this component too, and this
  // keeps its preset body text when it is opened with another kind of definition.
  if (!definition) return;
  const std::shared_ptr<MatchObjectDefinition>* found = MatchObjectDefinition::Definitions.Find(definition->RewardPrefab);
  // An unknown prefab name, or an entry that holds null, leaves the popup as its template built
  // it.
  if (!found || !*found) return;
  const MatchObjectDefinition& object = **found;
  const bool monster = object.IsAMonsterDef();
  std::string text;
  // The level goes on a line of its own above the description, and only for monsters that show
  // one. Other objects start with the description.
  if (monster && object.HasVisibleLevel())
    text = treasure_tower_text::Term("Script/ObjectLevelLabel_WithNumber", std::to_string(object.VisibleLevel)) + "\n";
  text += object.DescriptionShort_Base();
  if (monster) text += ScriptLocalization::Get("Script/DragonPower") + ": " + std::to_string(object.DragonPower);
  UIUtils::SafeSetText(LabelPrefabName, object.Name());
  // An object may have no rarity; its label is then cleared.
  UIUtils::SafeSetText(LabelRarity, object.Rarity ? ScriptLocalization::Get(object.Rarity->m_locKey_Name) : std::string());
  UIUtils::SafeSetText(LabelDescription, ColourCodesToBold(std::move(text)));
  UIUtils::SafeSetText(LabelAmount, "x" + std::to_string(definition->Amount));
  // A single item needs no count: an amount of 3 shows "x3", while for 1 the label is written but
  // its container stays hidden.
  UIUtils::SafeSetActive(ContainerAmount, definition->Amount > 1);
  if (Component_UGUI_DrawnObjectIcon* image = RewardImage.Get())
    (void)image->CreateLayeredObject(definition->RewardPrefab, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                                     Component_UGUI_DrawnObjectIcon::Tweens::Keep);
}

// --- First-time steps

void Component_UGUI_ModalTreasureTowerFTUE::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // A definition of another type keeps the state the dialog already had.
  if (const auto* ftue = dynamic_cast<const ModalTreasureTowerFTUEDefinition*>(definition.get())) _ftueState = ftue->_ftueState;
  Render();
  // Started anew at each setup, so a reused dialog gets its full time again.
  _timeoutCounter = kTimeoutSeconds;
}

void Component_UGUI_ModalTreasureTowerFTUE::Render() {
  // The order must follow the values of FTUE_States, because the state is used as the index, and
  // the names must match the looks in RegisterFTUE.
  static constexpr const char* kStates[] = {"Appear", "Pots", "Zomblin", "Exit", "Treasure", "Rarities"};
  const auto index = static_cast<std::size_t>(_ftueState);
  // A value past the end leaves the look unchanged. A negative one becomes a huge index in the
  // cast and is caught by the same test.
  if (index < std::size(kStates)) UIUtils::SafeSetState(ftueStateSwitch, kStates[index]);
}

void Component_UGUI_ModalTreasureTowerFTUE::Update() {
  // Time runs only while the dialog is showing, so the countdown does not start early and Hide is
  // not called again after it has closed.
  if (!IsShowing()) return;
  _timeoutCounter -= engine().clock().deltaTime();
  if (_timeoutCounter <= 0.0f) Hide();
}

// --- Rarity help

void Component_UGUI_ModalTreasureTowerRarityHelp::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // Kept until Hide, which needs its close callback.
  _definition = definition;
  // Jars and rarities are paired by index, and the loop stops at the shorter list.
  for (std::size_t i = 0; i < RarityJars.size() && i < Rarities.size(); ++i)
    if (TreasureTowerLootWidgetJarView* jar = RarityJars[i].Get()) jar->Render(false, Rarities[i], false);
}

void Component_UGUI_ModalTreasureTowerRarityHelp::Hide() {
  UGUI_ModalDialog::Hide();
  // Moving a shared_ptr leaves the member null, so a second Hide finds no definition and does not
  // call back again. The local keeps the definition alive during the call.
  if (std::shared_ptr<ModalDialogDefinition> definition = std::move(_definition); definition && definition->CloseCallback)
    definition->CloseCallback();
}

// --- Templates

namespace {

// The method is a template argument, so each use names its handler at compile time, while the
// dialog's type is deduced. All buttons made here are 320 by 110.
template <auto Handler, class D>
void Button(platform::GameObject& parent, const char* name, float x, float y, D* dialog) {
  (void)template_pieces::EngineButton(parent, name, x, y, 320.0f, 110.0f, template_pieces::Bound<Handler>(dialog));
}

// The height is fixed at 60; callers narrow the width where the label sits inside a smaller
// parent.
platform::TextLabel* Text(platform::GameObject& parent, const char* name, float x, float y, float width = 700.0f) {
  return EngineChild(parent, name, x, y, width, 60.0f).AddComponent<platform::TextLabel>();
}

void RegisterLeave(platform::Engine& engine, const TreasureTowerUI& ui) {
  using Leave = Component_UGUI_ModalTreasureTowerConfirmLeave;
  if (engine.HasTemplate(Leave::kTemplateName)) return;
  engine.RegisterTemplate(Leave::kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 1200.0f});
    auto* dialog = root.AddComponent<Leave>();
    dialog->UI = ui;
    // The names must match the two strings that Render passes to the switch.
    StateSwitch* states = template_pieces::EngineStateSwitch(root, "StateSwitch", {"LeaveWithRewards", "LeaveWithoutRewards"});
    dialog->StateSwitchRef = states;
    platform::GameObject& with = treasure_tower_pieces::LookOf(*states, "LeaveWithRewards");
    dialog->LeaveWithRewardsLabel = Text(with, "LeaveWithRewardsLabel", 0.0f, 400.0f);
    Button<&Leave::BT_ConfirmLeaveWithRewards>(with, "BT_ConfirmLeaveWithRewards", -200.0f, -480.0f, dialog);
    Button<&Leave::BT_CancelLeaveWithRewards>(with, "BT_CancelLeaveWithRewards", 200.0f, -480.0f, dialog);
    platform::GameObject& without = treasure_tower_pieces::LookOf(*states, "LeaveWithoutRewards");
    dialog->LeaveWithoutRewardsLabel = Text(without, "LeaveWithoutRewardsLabel", 0.0f, 400.0f);
    Button<&Leave::BT_ConfirmLeaveWithoutRewards>(without, "BT_ConfirmLeaveWithoutRewards", -200.0f, -480.0f, dialog);
    // Built without the short helper, because the gem cost label needs the returned object as its
    // parent.
    platform::GameObject& pay = template_pieces::EngineButton(without, "BT_PayToContinue", 200.0f, -480.0f, 320.0f, 110.0f,
                                                              template_pieces::Bound<&Leave::BT_PayToContinue>(dialog));
    dialog->PayToContinueGemCostLabel = Text(pay, "PayToContinueGemCostLabel", 0.0f, 0.0f, 200.0f);
    Button<&Leave::BT_GoBack>(without, "BT_GoBack", 0.0f, -360.0f, dialog);
    // The list hangs on the root and not under a look, so one list serves both states.
    dialog->EarnedRewardsScrollView =
        treasure_tower_pieces::VerticalList(root, "EarnedRewardsScrollView", 0.0f, 0.0f, 800.0f, 600.0f, true);
    dialog->EarnedRewardsCardPrefab = TreasureTowerRewardCard::kTemplateName;
  });
}

void RegisterCollect(platform::Engine& engine, const TreasureTowerUI& ui) {
  using Collect = Component_UGUI_ModalTreasureTowerCollectRewards;
  if (engine.HasTemplate(Collect::kTemplateName)) return;
  engine.RegisterTemplate(Collect::kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 1100.0f});
    auto* dialog = root.AddComponent<Collect>();
    dialog->UI = ui;
    dialog->EarnedRewardsScrollView =
        treasure_tower_pieces::VerticalList(root, "EarnedRewardsScrollView", 0.0f, 0.0f, 800.0f, 600.0f, true);
    // InitFromDefinition hands this name to the scroll view, so it has to be set before the dialog
    // is first opened.
    dialog->EarnedRewardsCardPrefab = TreasureTowerRewardCard::kTemplateName;
    Button<&Collect::BT_Continue>(root, "BT_Continue", 0.0f, -440.0f, dialog);
  });
}

void RegisterItemInfo(platform::Engine& engine) {
  using Info = Component_UGUI_ModalTreasureTowerItemInfoPopup;
  if (engine.HasTemplate(Info::kTemplateName)) return;
  engine.RegisterTemplate(Info::kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 900.0f});
    auto* dialog = root.AddComponent<Info>();
    dialog->LabelPrefabName = Text(root, "LabelPrefabName", 0.0f, 360.0f);
    dialog->LabelRarity = Text(root, "LabelRarity", 0.0f, 290.0f);
    dialog->RewardImage = EngineChild(root, "RewardImage", 0.0f, 80.0f, 300.0f, 300.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    platform::GameObject& amount = EngineChild(root, "ContainerAmount", 120.0f, -20.0f, 120.0f, 60.0f);
    dialog->ContainerAmount = &amount;
    dialog->LabelAmount = Text(amount, "LabelAmount", 0.0f, 0.0f, 120.0f);
    // Stays hidden until Render finds an amount above 1.
    amount.SetActive(false);
    dialog->LabelDescription = Text(root, "LabelDescription", 0.0f, -180.0f);
    Button<&Info::BT_Okay>(root, "BT_Okay", 0.0f, -360.0f, dialog);
  });
}

void RegisterFTUE(platform::Engine& engine) {
  using FTUE = Component_UGUI_ModalTreasureTowerFTUE;
  if (engine.HasTemplate(FTUE::kTemplateName)) return;
  engine.RegisterTemplate(FTUE::kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 500.0f});
    auto* dialog = root.AddComponent<FTUE>();
    dialog->ftueStateSwitch =
        template_pieces::EngineStateSwitch(root, "ftueStateSwitch", {"Appear", "Pots", "Zomblin", "Exit", "Treasure", "Rarities"});
    Button<&FTUE::OnButton>(root, "Button", 0.0f, -180.0f, dialog);
  });
}

void RegisterRarityHelp(platform::Engine& engine) {
  using Help = Component_UGUI_ModalTreasureTowerRarityHelp;
  if (engine.HasTemplate(Help::kTemplateName)) return;
  engine.RegisterTemplate(Help::kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 1000.0f});
    auto* dialog = root.AddComponent<Help>();
    // The order sets the rows from top to bottom and pairs each rarity with the jar and label of
    // the same index.
    dialog->Rarities = {TreasureTowerRarity::Common, TreasureTowerRarity::Uncommon, TreasureTowerRarity::Rare,
                        TreasureTowerRarity::Epic, TreasureTowerRarity::Legendary, TreasureTowerRarity::Event};
    for (std::size_t i = 0; i < dialog->Rarities.size(); ++i) {
      const std::string name = "RarityJar" + std::to_string(i);
      // Rows are 120 apart: index 0 sits at 360 and index 5 at -240, above the close button at
      // -420.
      dialog->RarityJars.emplace_back(
          TreasureTowerLootWidgetJarView::Build(root, name.c_str(), -200.0f, 360.0f - 120.0f * static_cast<float>(i)));
      const std::string label = "RarityLabel" + std::to_string(i);
      // The text is looked up while the object is built, not at each opening, and its key is made
      // from the rarity's state name.
      Text(root, label.c_str(), 100.0f, 360.0f - 120.0f * static_cast<float>(i), 400.0f)
          ->SetText(ScriptLocalization::Get("Dialogs/TreasureTower_Loot_" + treasure_tower_text::RarityState(dialog->Rarities[i]) +
                                            "_Long"));
    }
    Button<&Help::BT_Close>(root, "BT_Close", 0.0f, -420.0f, dialog);
  });
}

// The notice of a run whose content could not be loaded.
void RegisterDownloadRequired(platform::Engine& engine) {
  if (engine.HasTemplate(Component_UGUI_ModalTreasureTowerEntry::kDownloadRequiredTemplate)) return;
  engine.RegisterTemplate(Component_UGUI_ModalTreasureTowerEntry::kDownloadRequiredTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 600.0f});
    // The item popup's component is reused for its okay button and its description label, which
    // here holds the notice.
    auto* dialog = root.AddComponent<Component_UGUI_ModalTreasureTowerItemInfoPopup>();
    dialog->LabelDescription = Text(root, "Body", 0.0f, 80.0f);
    dialog->LabelDescription.Get()->SetText(ScriptLocalization::Get("Dialogs/DownloadRequired_Body"));
    Button<&Component_UGUI_ModalTreasureTowerItemInfoPopup::BT_Okay>(root, "BT_Okay", 0.0f, -200.0f, dialog);
  });
}

}  // namespace

// The helpers below skip a name that is already registered, so calling this again keeps their
// first templates, along with the services copied into them.
void RegisterTreasureTowerDialogTemplates(platform::Engine& engine, const TreasureTowerUI& ui) {
  Component_UGUI_ModalTreasureTowerEntry::RegisterTemplate(engine, ui);
  RegisterLeave(engine, ui);
  RegisterCollect(engine, ui);
  RegisterItemInfo(engine);
  RegisterFTUE(engine);
  RegisterRarityHelp(engine);
  RegisterDownloadRequired(engine);
}

}  // namespace ashvale
