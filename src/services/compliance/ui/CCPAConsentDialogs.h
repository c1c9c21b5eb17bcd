#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "services/compliance/ui/ComplianceDialog.h"

namespace ashvale {

// The CCPA dialog: with sharing on (any status but Deny) it offers to stop selling personal
// information, with it off to enable limited data sharing; OK asks for confirmation.
class CCPAConsentDialog final : public ComplianceDialog {
 public:
  platform::Handle<platform::TextLabel> ccpaConsentTitle;
  platform::Handle<platform::TextLabel> ccpaConsentBody;
  platform::Handle<platform::Button> okButton;
  platform::Handle<platform::Button> closeButton;

  bool RequestShow(const ComplianceDialogController::OptionalOptions& options) override;
  ComplianceDialogController::DialogType GetDialogType() const override {
    return ComplianceDialogController::DialogType::CCPAConsent;
  }

  void OnOk();
  void OnClose();

 protected:
  void Awake() override;

 private:
  void Retranslate();

  ConsentStatus _ccpaConsentStatus = ConsentStatus::NoResponse;
};

// The confirmation of a CCPA change: confirming turns the status over (Deny to Accept, anything
// else to Deny); Back returns to the CCPA dialog.
class CCPAConsentConfirmationDialog final : public ComplianceDialog {
 public:
  platform::Handle<platform::TextLabel> ccpaConsentTitle;
  platform::Handle<platform::TextLabel> ccpaConsentBody;
  platform::Handle<platform::Button> confirmButton;
  platform::Handle<platform::Button> cancelButton;

  bool RequestShow(const ComplianceDialogController::OptionalOptions& options) override;
  ComplianceDialogController::DialogType GetDialogType() const override {
    return ComplianceDialogController::DialogType::CCPAConsentConfirmation;
  }

  void OnConfirm();
  void OnCancel();

 protected:
  void Awake() override;

 private:
  void Retranslate();

  ConsentStatus _ccpaConsentStatus = ConsentStatus::NoResponse;
};

}  // namespace ashvale
