/*
 * Runs the three panels of the data deletion flow, none of which deletes anything itself: their
 * buttons only report to the controller. Each panel sets its texts and connects its buttons in
 * Awake, and its RequestShow merely activates the object. The two questions tell a refusal from a
 * dismissal, since cancel reports a false result while close hides the dialog without one. No
 * answer is stored here, so what follows an answer is up to the controller.
 */
#include "services/compliance/ui/DeleteMyDataDialogs.h"

#include "platform/engine/GameObject.h"
#include "services/compliance/Phrase.h"

namespace ashvale {

// --- DeleteMyDataDialog ---

void DeleteMyDataDialog::Awake() {
  // Texts are set here and not again in RequestShow, as nothing in them depends on the options.
  ApplyCustomFont({deleteMyDataTitle.Get(), deleteMyDataBody.Get(), deleteMyDataConfirmationBody.Get()});
  SetText(deleteMyDataTitle.Get(), PhraseOf(Phrase::DeleteMyData_Title));
  SetText(deleteMyDataBody.Get(), PhraseOf(Phrase::DeleteMyData_Body));
  SetText(deleteMyDataConfirmationBody.Get(), PhraseOf(Phrase::DeleteMyData_ConfirmationBody));
  SetCaption(yesButton.Get(), PhraseOf(Phrase::DeleteMyData_Yes));
  SetCaption(cancelButton.Get(), PhraseOf(Phrase::DeleteMyData_Cancel));
  Connect<&DeleteMyDataDialog::OnYes>(yesButton.Get(), this);
  Connect<&DeleteMyDataDialog::OnCancel>(cancelButton.Get(), this);
  Connect<&DeleteMyDataDialog::OnClose>(closeButton.Get(), this);
}

// The options are ignored and the dialog does not decline, so the result is true on every call.
bool DeleteMyDataDialog::RequestShow(const ComplianceDialogController::OptionalOptions&) {
  gameObject().SetActive(true);
  return true;
}

// Reports the request result, the answer to the first question; the confirmation dialog reports
// through a different controller call, HideDialogWithDeleteMyDataResult. Mixing up the two would
// pass off a first yes as the final one.
void DeleteMyDataDialog::OnYes() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialogWithDeleteMyDataRequestResult(true);
}

// An explicit no, sent through the same call as yes, so the controller gets an answer either way.
void DeleteMyDataDialog::OnCancel() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialogWithDeleteMyDataRequestResult(false);
}

// Gives no answer: the controller is asked to hide the dialog, not told false as on cancel.
void DeleteMyDataDialog::OnClose() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialog(true);
}

// --- DeleteMyDataConfirmationDialog ---

void DeleteMyDataConfirmationDialog::Awake() {
  ApplyCustomFont({deleteMyDataConfirmationTitle.Get(), deleteMyDataConfirmationBody.Get(),
                   deleteMyDataConfirmationConfirmationBody.Get()});
  SetText(deleteMyDataConfirmationTitle.Get(), PhraseOf(Phrase::DeleteMyDataConfirmation_Title));
  SetText(deleteMyDataConfirmationBody.Get(), PhraseOf(Phrase::DeleteMyDataConfirmation_Body));
  SetText(deleteMyDataConfirmationConfirmationBody.Get(), PhraseOf(Phrase::DeleteMyDataConfirmation_ConfirmationBody));
  SetCaption(yesButton.Get(), PhraseOf(Phrase::DeleteMyDataConfirmation_Yes));
  SetCaption(cancelButton.Get(), PhraseOf(Phrase::DeleteMyDataConfirmation_Cancel));
  Connect<&DeleteMyDataConfirmationDialog::OnYes>(yesButton.Get(), this);
  Connect<&DeleteMyDataConfirmationDialog::OnCancel>(cancelButton.Get(), this);
  Connect<&DeleteMyDataConfirmationDialog::OnClose>(closeButton.Get(), this);
}

bool DeleteMyDataConfirmationDialog::RequestShow(const ComplianceDialogController::OptionalOptions&) {
  gameObject().SetActive(true);
  return true;
}

// The final yes. It must stay on this call and not on the request result used by the first dialog.
void DeleteMyDataConfirmationDialog::OnYes() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialogWithDeleteMyDataResult(true);
}

void DeleteMyDataConfirmationDialog::OnCancel() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialogWithDeleteMyDataResult(false);
}

// As in the first dialog, closing is kept apart from cancelling and carries no result.
void DeleteMyDataConfirmationDialog::OnClose() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialog(true);
}

// --- DeletedDataDialog ---

void DeletedDataDialog::Awake() {
  ApplyCustomFont({deletedDataTitle.Get(), deletedDataBody.Get()});
  SetText(deletedDataTitle.Get(), PhraseOf(Phrase::DeletedData_Title));
  SetText(deletedDataBody.Get(), PhraseOf(Phrase::DeletedData_Body));
  SetCaption(okButton.Get(), PhraseOf(Phrase::DeletedData_Ok));
  Connect<&DeletedDataDialog::OnOk>(okButton.Get(), this);
}

bool DeletedDataDialog::RequestShow(const ComplianceDialogController::OptionalOptions&) {
  gameObject().SetActive(true);
  return true;
}

// There is nothing to choose here, so the result call takes no argument and only tells the
// controller that the player has acknowledged the message.
void DeletedDataDialog::OnOk() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialogWithDeletedDataResult();
}

}  // namespace ashvale
