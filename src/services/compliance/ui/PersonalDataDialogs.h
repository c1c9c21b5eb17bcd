#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/InputField.h"
#include "services/compliance/ui/ComplianceDialog.h"

namespace ashvale {

// The show-my-data request: the player's e-mail address, to which the service sends a code.
class ShowMyDataDialog final : public ComplianceDialog {
 public:
  platform::Handle<platform::TextLabel> showMyDataTitle;
  platform::Handle<platform::TextLabel> showMyDataBody;
  platform::Handle<platform::TextLabel> emailTitle;
  platform::Handle<platform::TextLabel> errorMessage;
  platform::Handle<platform::InputField> emailInputField;
  platform::Handle<platform::Button> enterCodeButton;
  platform::Handle<platform::Button> submitButton;
  platform::Handle<platform::Button> closeButton;

  ShowMyDataDialog() : ComplianceDialog(platform::Ticks::Update) {}

  // A non-empty address of word characters, dots and hyphens before the at sign, one or more domain
  // labels each followed by a dot, and a last label of 2 to 4 characters.
  static bool IsValidEmail(const std::string& address);

  bool RequestShow(const ComplianceDialogController::OptionalOptions& options) override;
  ComplianceDialogController::DialogType GetDialogType() const override {
    return ComplianceDialogController::DialogType::ShowMyData;
  }

  void OnEnterCode();
  void OnSubmit();
  void OnClose();

 protected:
  void Awake() override;
  // The error goes once the player types.
  void Update() override;

 private:
  void Retranslate();
  std::string Typed() const;

  std::string _currentText;
};

// The code sent to the address: submitting it asks the service for the player's data.
class ConfirmationDialog final : public ComplianceDialog {
 public:
  platform::Handle<platform::TextLabel> confirmationTitle;
  platform::Handle<platform::TextLabel> confirmationBody;
  platform::Handle<platform::TextLabel> codeTitle;
  platform::Handle<platform::TextLabel> errorMessage;
  platform::Handle<platform::InputField> codeInputField;
  platform::Handle<platform::Button> requestNewCodeButton;
  platform::Handle<platform::Button> submitButton;
  platform::Handle<platform::Button> closeButton;

  ConfirmationDialog() : ComplianceDialog(platform::Ticks::Update) {}

  // Declines without an address, sending the player back to the address dialog with its error.
  bool RequestShow(const ComplianceDialogController::OptionalOptions& options) override;
  ComplianceDialogController::DialogType GetDialogType() const override {
    return ComplianceDialogController::DialogType::Confirmation;
  }

  void OnRequestNewCode();
  void OnSubmit();
  void OnClose();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Retranslate();

  std::string _email;
  std::string _currentText;
};

}  // namespace ashvale
