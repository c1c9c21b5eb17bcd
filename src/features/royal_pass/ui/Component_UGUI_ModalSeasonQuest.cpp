/*
 * Fills the quest dialog in one of two modes, information or finish for gems, and runs the
 * season's introduction. The quest dialog takes its data from the definition it is opened with,
 * while the introduction asks the configuration for its art and the manager for the unlock state.
 * InitFromDefinition decides whether the introduction can be shown at all, and Show acts on that
 * decision.
 */
#include "features/royal_pass/ui/Component_UGUI_ModalSeasonQuest.h"

#include <string>

#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/ui/RoyalPassDialogDefinitions.h"
#include "platform/engine/Engine.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

std::string Localised(const RoyalPassUI& ui, const std::string& term) { return ui.localise ? ui.localise(term) : std::string(); }

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* l = label.Get()) l->SetText(std::move(text));
}

}  // namespace

void Component_UGUI_ModalSeasonQuest::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // The cast gives null for a missing definition as well as for one of another type; the base
  // set-up has already run, but none of the quest's fields are filled.
  const auto* quest = dynamic_cast<const SeasonQuestDefinition*>(definition.get());
  if (!quest) {
    if (UI.logError) UI.logError("[Season] the quest dialog was given another dialog's definition");
    return;
  }
  const bool finishNow = quest->FinishNowMode;
  SetText(LabelName, Localised(UI, finishNow ? "Script/Season_UI_Gemfinish" : "Script/Season_UI_Seasonquest"));
  // Progress is passed to the icon in finish mode; the information mode passes 0 of 0.
  if (RoyalPassQuestIconToggler* icon = QuestIcon.Get())
    icon->Show(quest->QuestType, quest->QuestCategory, finishNow ? quest->CurrentProgress : 0,
               finishNow ? quest->TargetProgress : 0);
  UIUtils::SafeSetActive(ButtonOkay, !finishNow);
  UIUtils::SafeSetActive(ButtonFinishNow, finishNow);
  if (finishNow) SetText(LabelFinishNowCost, std::to_string(quest->FinishNowCost));
  SetText(LabelBody, quest->Name);
}

void Component_UGUI_ModalSeasonQuest::OnCloseClicked() {
  if (UI.uiEvent) UI.uiEvent("SeasonQuest", "Close");
  Hide();
}

void Component_UGUI_ModalSeasonQuest::OnFinishNowClicked() {
  if (UI.uiEvent) UI.uiEvent("SeasonQuest", "FinishNow");
  // The dialog closes when the manager reports success; otherwise it stays open behind the offer
  // of gems.
  if (RoyalPassManager::FastFinishActiveQuest()) {
    Hide();
    return;
  }
  if (UI.showNotEnoughGems) UI.showNotEnoughGems();
}

void Component_UGUI_ModalSeasonIntro::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  RoyalPassManager::SeeIntro();
  UGUI_ModalDialog::InitFromDefinition(definition);
  if (UI.playSound) UI.playSound("SFX_OpenTomeTip");
  const std::optional<std::string> teaser = RoyalPassConfigManager::GetIntroTeaserImage();
  platform::GameObject* parent = ContainerTeaserImage.Get();
  // The order matters: the name is read only once it is known to exist. Any failed condition marks
  // the dialog for closing.
  _closeAtOnce = !teaser || teaser->empty() || !engine().HasTemplate(*teaser) || !parent;
  if (!_closeAtOnce) (void)engine().InstantiateTemplate(*teaser, &parent->transform());
}

void Component_UGUI_ModalSeasonIntro::Show() {
  UGUI_ModalDialog::Show();
  // Goes through the close handler, so closing by itself also reports the "Close" event.
  if (_closeAtOnce) OnCloseClicked();
}

void Component_UGUI_ModalSeasonIntro::OnCloseClicked() {
  if (UI.uiEvent) UI.uiEvent("SeasonIntro", "Close");
  Hide();
}

void Component_UGUI_ModalSeasonIntro::OnGoClicked() {
  if (UI.uiEvent) UI.uiEvent("SeasonIntro", "Go");
  Hide();
  if (!UI.showDialog) return;
  // The unlock is attempted only while the feature is locked, and success leads straight to the
  // royal pass screen. Without a showDialog callback the method has already returned, so no unlock
  // is tried.
  if (!RoyalPassManager::IsFeatureUnlocked() && !RoyalPassManager::TryUnlockFeature())
    UI.showDialog(ModalDialogDefinition::Create(kSeasonNotEnoughDragonPowerTemplate), PopupAdditionMode::STACK);
  else
    UI.showDialog(std::make_shared<ModalRoyalPassDefinition>(), PopupAdditionMode::STACK);
}

}  // namespace ashvale
