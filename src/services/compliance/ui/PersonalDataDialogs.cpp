/*
 * Collects an e-mail address in one dialog and the confirmation code in the other, checks each
 * before submitting, and passes them to the controller. Both dialogs share the error handling: a
 * failed check shows the error label, and the per-frame Update hides it once the field's text
 * differs from the text last seen. The confirmation dialog needs the address in its options and
 * keeps it for the later calls. Without one it asks the controller for the address dialog instead.
 */
#include "services/compliance/ui/PersonalDataDialogs.h"

#include <optional>
#include <regex>

#include "platform/engine/GameObject.h"
#include "services/compliance/Phrase.h"

namespace ashvale {
namespace {

using Options = ComplianceDialogController::DialogOptions;
using Type = ComplianceDialogController::DialogType;

void ShowError(platform::TextLabel* error, bool shown) {
  if (error) error->gameObject().SetActive(shown);
}

// Once a frame: a changed field text is remembered and hides the error.
void HideErrorOnTyping(const platform::InputField* field, std::string& currentText, platform::TextLabel* error) {
  // Compares with the text last seen, so an error raised over unchanged text stays. If the field
  // holds "12" and submitting fails, the label remains until the text becomes, say, "123".
  if (!field || field->text() == currentText) return;
  currentText = field->text();
  if (error && error->gameObject().activeSelf()) error->gameObject().SetActive(false);
}

}  // namespace

// --- ShowMyDataDialog ---

bool ShowMyDataDialog::IsValidEmail(const std::string& address) {
  // The hyphen stands last in its class: "[\w-\.]" is a range some engines refuse.
  static const std::regex kPattern(R"(^([\w.-]+@([\w-]+\.)+[\w-]{2,4})?$)");
  // The pattern's whole group is optional, so it would match an empty string; the separate test
  // rules that out. For a domain of mail.example.org, the repeated group takes "mail." and
  // "example.", and "org" is the last label.
  return !address.empty() && std::regex_match(address, kPattern);
}

void ShowMyDataDialog::Awake() {
  Retranslate();
  Connect<&ShowMyDataDialog::OnEnterCode>(enterCodeButton.Get(), this);
  Connect<&ShowMyDataDialog::OnSubmit>(submitButton.Get(), this);
  Connect<&ShowMyDataDialog::OnClose>(closeButton.Get(), this);
}

void ShowMyDataDialog::Retranslate() {
  ApplyCustomFont({showMyDataTitle.Get(), showMyDataBody.Get(), emailTitle.Get()});
  SetText(showMyDataTitle.Get(), PhraseOf(Phrase::ShowMyData_Title));
  SetText(showMyDataBody.Get(), PhraseOf(Phrase::ShowMyData_Body));
  SetText(emailTitle.Get(), PhraseOf(Phrase::ShowMyData_EmailTitle));
  SetCaption(enterCodeButton.Get(), PhraseOf(Phrase::ShowMyData_EnterCode));
  SetCaption(submitButton.Get(), PhraseOf(Phrase::ShowMyData_Submit));
  // The error text is set in advance; showing or hiding the error only switches the label's
  // object.
  SetText(errorMessage.Get(), PhraseOf(Phrase::ShowMyData_EmailMessage));
}

bool ShowMyDataDialog::RequestShow(const ComplianceDialogController::OptionalOptions& options) {
  if (platform::InputField* field = emailInputField.Get()) field->SetText("");
  // Cleared together with the field. Otherwise the next Update would see a changed text and hide
  // an error requested through the options.
  _currentText.clear();
  // Asked with the error, it stays until the player types.
  ShowError(errorMessage.Get(), ComplianceDialogController::ReadBool(options, Options::ShowEnterEmailError));
  gameObject().SetActive(true);
  return true;
}

void ShowMyDataDialog::Update() {
  HideErrorOnTyping(emailInputField.Get(), _currentText, errorMessage.Get());
}

// A missing field reads as an empty string, which IsValidEmail rejects.
std::string ShowMyDataDialog::Typed() const {
  const platform::InputField* field = emailInputField.Get();
  return field ? field->text() : std::string();
}

// An address is optional here: an invalid or empty one goes out as nullopt, with no error shown,
// and the controller is still told that the player wants to enter a code.
void ShowMyDataDialog::OnEnterCode() {
  const std::string address = Typed();
  if (ComplianceDialogController* controller = Controller())
    controller->HideDialogWithEnterCodeRequest(IsValidEmail(address) ? std::optional<std::string>(address)
                                                                     : std::nullopt);
}

void ShowMyDataDialog::OnSubmit() {
  const std::string address = Typed();
  // Unlike the enter-code button, submitting needs a valid address; on failure the dialog stays
  // open and the controller is not called.
  if (!IsValidEmail(address)) {
    ShowError(errorMessage.Get(), true);
    return;
  }
  if (ComplianceDialogController* controller = Controller()) controller->HideDialogWithShowMyDataResult(address);
}

void ShowMyDataDialog::OnClose() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialog(true);
}

// --- ConfirmationDialog ---

void ConfirmationDialog::Awake() {
  Retranslate();
  Connect<&ConfirmationDialog::OnRequestNewCode>(requestNewCodeButton.Get(), this);
  Connect<&ConfirmationDialog::OnSubmit>(submitButton.Get(), this);
  Connect<&ConfirmationDialog::OnClose>(closeButton.Get(), this);
}

void ConfirmationDialog::Retranslate() {
  ApplyCustomFont({confirmationTitle.Get(), confirmationBody.Get(), codeTitle.Get()});
  SetText(confirmationTitle.Get(), PhraseOf(Phrase::Confirmation_Title));
  SetText(confirmationBody.Get(), PhraseOf(Phrase::Confirmation_Body));
  SetText(codeTitle.Get(), PhraseOf(Phrase::Confirmation_Code));
  SetCaption(requestNewCodeButton.Get(), PhraseOf(Phrase::Confirmation_RequestNewCode));
  SetCaption(submitButton.Get(), PhraseOf(Phrase::Confirmation_Submit));
  SetText(errorMessage.Get(), PhraseOf(Phrase::Confirmation_CodeMessage));
}

bool ConfirmationDialog::RequestShow(const ComplianceDialogController::OptionalOptions& options) {
  const std::optional<std::string> email = ComplianceDialogController::ReadString(options, Options::ConfirmationEmail);
  // Both an absent and an empty address count as missing.
  if (email && !email->empty()) {
    if (platform::InputField* field = codeInputField.Get()) field->SetText("");
    // Kept because requesting a new code and submitting the code both send the address along, and
    // the player does not type it again here.
    _email = *email;
    ShowError(errorMessage.Get(), false);
    gameObject().SetActive(true);
    return true;
  }
  if (ComplianceDialogController* controller = Controller())
    controller->ShowDialog(Type::ShowMyData, ComplianceDialogController::Options{{Options::ShowEnterEmailError, true}});
  // This panel has not been activated at this point; false tells the caller that the dialog
  // declined.
  return false;
}

void ConfirmationDialog::Update() {
  HideErrorOnTyping(codeInputField.Get(), _currentText, errorMessage.Get());
}

void ConfirmationDialog::OnRequestNewCode() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialogWithNewCodeRequest(_email);
}

void ConfirmationDialog::OnSubmit() {
  const platform::InputField* field = codeInputField.Get();
  const std::string code = field ? field->text() : std::string();
  // The code is checked only for being non-empty, not for its form. A missing field ends up here
  // as well.
  if (code.empty()) {
    ShowError(errorMessage.Get(), true);
    return;
  }
  if (ComplianceDialogController* controller = Controller()) controller->HideDialogWithConfirmationResult(_email, code);
}

void ConfirmationDialog::OnClose() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialog(true);
}

}  // namespace ashvale
