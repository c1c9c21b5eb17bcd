/*
 * Fills and runs two linked dialogs: one offers to block or report a player, the other confirms a
 * block or an unblock. InitFromDefinition copies the player and the action from the definition,
 * and the click handlers work from those copies. Choosing to block runs nothing yet: the action is
 * passed to the confirmation dialog, whose button finally calls it.
 */
#include "features/social/Component_NGUI_ModalBlockOrReport.h"

#include <string>
#include <utility>

#include "app/IPictovellService.h"
#include "app/ServiceLocator.h"
#include "features/social/ModalBlockOrReportDefinition.h"
#include "features/social/ModalBlockUnBlockDefinition.h"
#include "features/social/PictovellReportManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// A label that is not set or no longer exists is skipped, so a layout may leave labels out.
void SetText(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* shown = label.Get()) shown->SetText(std::move(text));
}

}  // namespace

// --- Block or report

void Component_NGUI_ModalBlockOrReport::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // A definition of another type leaves the player and action untouched. If no player was set, the
  // report button below goes off.
  if (const auto* blockOrReport = dynamic_cast<const ModalBlockOrReportDefinition*>(definition.get())) {
    _friend = blockOrReport->User;
    _onBlockAction = blockOrReport->BlockAction;
    SetText(profileNameLabel, _friend ? _friend->Name : std::string());
  }
  ServiceLocator& locator = ServiceLocator::Instance();
  // The order of the tests matters: the player is checked before its id is read, and the service's
  // presence before it is fetched. A missing player or service shows the same text as a player
  // already reported.
  const bool canReport = _friend && locator.HasService<IPictovellService>() &&
                         locator.GetService<IPictovellService>().CanReportUser(_friend->NimbrelId);
  SetText(actionLabel, ScriptLocalization::Get(canReport ? "Dialogs/Block_Report_Question"
                                                         : "Dialogs/Block_Reporting_User_Already_Reported"));
  if (platform::UIButton* button = reportButton.Get()) {
    button->SetIsEnabled(canReport);
    if (auto* sprite = button->gameObject().GetComponent<platform::UISprite>())
      sprite->SetColor(canReport ? platform::Color{1.0f, 1.0f, 1.0f, 1.0f} : platform::Color{0.5f, 0.5f, 0.5f, 1.0f});
  }
}

void Component_NGUI_ModalBlockOrReport::OnBlockUserClicked() {
  // REPLACE puts the confirmation in this dialog's place, so there is no Hide() here. The true
  // selects blocking in the new dialog.
  PopupManager::Show(std::make_shared<ModalBlockUnBlockDefinition>(true, _friend, _onBlockAction),
                     PopupAdditionMode::REPLACE);
  PlayDialogClosedSound();
}

void Component_NGUI_ModalBlockOrReport::OnReportUserClicked() {
  if (_friend) PictovellReportManager::Instance().ReportMember(*_friend);
  Hide();
  PlayDialogClosedSound();
}

void Component_NGUI_ModalBlockOrReport::OnExitClicked() {
  // Without its own object there is nothing left to hide, and the closing sound is skipped too.
  if (!OwnObject()) return;
  Hide();
  PlayDialogClosedSound();
}

// --- Block or unblock

void Component_NGUI_ModalBlockUnBlock::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto* confirm = dynamic_cast<const ModalBlockUnBlockDefinition*>(definition.get());
  // Another definition type keeps the texts and action already set.
  if (!confirm) return;
  _friend = confirm->User;
  _onAction = confirm->Action;
  SetText(profileNameLabel, _friend ? _friend->Name : std::string());
  // This one flag chooses every text, so title, question and button cannot disagree about the
  // direction.
  const bool block = confirm->IsBlockAction;
  SetText(title, ScriptLocalization::Get(block ? "Dialogs/Friend_Block_Button" : "Dialogs/Friend_Unblock_Button"));
  SetText(description, ScriptLocalization::Get(block ? "Dialogs/Block_Desc" : "Dialogs/Unblock_Report_Desc"));
  SetText(question, ScriptLocalization::Get(block ? "Dialogs/Block_Question" : "Dialogs/Unblock_Question"));
  SetText(bottomInfoText, ScriptLocalization::Get(block ? "Dialogs/Block_Desc2" : "Dialogs/Unblock_Desc2"));
  SetText(actionButtonLabel,
          ScriptLocalization::Get(block ? "Dialogs/Friend_Block_Button" : "Dialogs/Friend_Unblock_Button"));
}

void Component_NGUI_ModalBlockUnBlock::OnActionButtonClicked() {
  // The test is needed because calling an empty std::function throws. The action runs first, then
  // the dialog closes by the same path as a plain exit.
  if (_onAction) _onAction();
  OnExitClicked();
}

void Component_NGUI_ModalBlockUnBlock::OnExitClicked() {
  if (!OwnObject()) return;
  Hide();
  PlayDialogClosedSound();
}

}  // namespace ashvale
