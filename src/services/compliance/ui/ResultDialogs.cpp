/*
 * Fills, shows and closes the two dialogs that report how a request ended. The success texts never
 * vary, so Awake writes them once, while the error dialog picks its texts by a flag read from the
 * options and rewrites them on each request. An OK click asks the controller, when there is one,
 * to hide the dialog.
 */
#include "services/compliance/ui/ResultDialogs.h"

#include "platform/engine/GameObject.h"
#include "services/compliance/Phrase.h"

namespace ashvale {

// --- SuccessDialog ---

void SuccessDialog::Awake() {
  ApplyCustomFont({successTitle.Get(), successBody.Get()});
  SetText(successTitle.Get(), PhraseOf(Phrase::Success_Title));
  SetText(successBody.Get(), PhraseOf(Phrase::Success_Body));
  SetCaption(okButton.Get(), PhraseOf(Phrase::Success_Ok));
  Connect<&SuccessDialog::OnOk>(okButton.Get(), this);
}

bool SuccessDialog::RequestShow(const ComplianceDialogController::OptionalOptions&) {
  gameObject().SetActive(true);
  return true;
}

void SuccessDialog::OnOk() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialog(false);
}

// --- ErrorDialog ---

void ErrorDialog::Awake() {
  Retranslate();
  Connect<&ErrorDialog::OnOk>(okButton.Get(), this);
}

bool ErrorDialog::RequestShow(const ComplianceDialogController::OptionalOptions& options) {
  // The flag is stored before the texts are rewritten because Retranslate picks from it. Awake
  // goes through Retranslate too, so title, body and button always come from the same set.
  _connectionError =
      ComplianceDialogController::ReadBool(options, ComplianceDialogController::DialogOptions::ConnectionError);
  Retranslate();
  gameObject().SetActive(true);
  return true;
}

void ErrorDialog::Retranslate() {
  ApplyCustomFont({errorTitle.Get(), errorBody.Get()});
  SetText(errorTitle.Get(), PhraseOf(_connectionError ? Phrase::Connection_Error_Title : Phrase::Error_Title));
  SetText(errorBody.Get(), PhraseOf(_connectionError ? Phrase::Connection_Error_Body : Phrase::Error_Body));
  SetCaption(okButton.Get(), PhraseOf(_connectionError ? Phrase::Connection_Error_Ok : Phrase::Error_Ok));
}

void ErrorDialog::OnOk() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialog(false);
}

}  // namespace ashvale
