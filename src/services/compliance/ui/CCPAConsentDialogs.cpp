/*
 * Runs the two-step CCPA choice, in which the consent status travels from dialog to dialog inside
 * the show options. The first dialog words its offer by that status and, on OK, passes it on
 * unchanged to the confirmation. Only confirming turns it over and reports true to the controller;
 * closing the first dialog reports false with the status it was shown with. Each dialog keeps its
 * own copy, refreshed by RequestShow, so the buttons act on the status of the latest showing.
 */
#include "services/compliance/ui/CCPAConsentDialogs.h"

#include "services/compliance/Phrase.h"

namespace ashvale {
namespace {

using Options = ComplianceDialogController::DialogOptions;

ComplianceDialogController::Options StatusOption(ConsentStatus status) {
  // Both RequestShow methods read the status back under this same key, so the writing and reading
  // sides have to change together.
  return {{Options::CcpaConsentStatus, status}};
}

}  // namespace

// --- CCPAConsentDialog ---

void CCPAConsentDialog::Awake() {
  FitHeightDownwards(ccpaConsentBody.Get());
  Retranslate();
  Connect<&CCPAConsentDialog::OnOk>(okButton.Get(), this);
  Connect<&CCPAConsentDialog::OnClose>(closeButton.Get(), this);
}

bool CCPAConsentDialog::RequestShow(const ComplianceDialogController::OptionalOptions& options) {
  // The status is stored before Retranslate, which picks every text from it; in the other order
  // the dialog would show the wording of its previous showing.
  _ccpaConsentStatus = ComplianceDialogController::ReadStatus(options, Options::CcpaConsentStatus);
  Retranslate();
  gameObject().SetActive(true);
  return true;
}

void CCPAConsentDialog::Retranslate() {
  const bool denied = _ccpaConsentStatus == ConsentStatus::Deny;
  ApplyCustomFont({ccpaConsentTitle.Get(), ccpaConsentBody.Get()});
  SetText(ccpaConsentTitle.Get(), PhraseOf(denied ? Phrase::CCPA_EnableLimitedDataSharing_Title
                                                  : Phrase::CCPA_DontSellMyPersonalInformation_Title));
  std::string body =
      PhraseOf(denied ? Phrase::CCPA_EnableLimitedDataSharing_Body : Phrase::CCPA_DontSellMyPersonalInformation_Body,
               {kCompanyName});
  // The link id is renamed while the body is still a plain string, before the label gets it. The
  // match is on the whole opening tag, so a phrase that writes the tag differently keeps its own
  // id.
  ReplaceAll(body, "<link=\"privacyPolicyLink\">", "<link=\"quorPrivacyPolicyLink\">");
  SetText(ccpaConsentBody.Get(), body);
  SetCaption(okButton.Get(), PhraseOf(denied ? Phrase::CCPA_TurnOnRelevantAds : Phrase::CCPA_TurnOffRelevantAds));
}

void CCPAConsentDialog::OnOk() {
  if (ComplianceDialogController* controller = Controller())
    controller->ShowDialog(ComplianceDialogController::DialogType::CCPAConsentConfirmation,
                           StatusOption(_ccpaConsentStatus));
}

void CCPAConsentDialog::OnClose() {
  // Nothing was changed, so the status goes back as it came in, with false as the result.
  if (ComplianceDialogController* controller = Controller())
    controller->HideDialogWithCCPAResultWithImmediateSync(false, _ccpaConsentStatus);
}

// --- CCPAConsentConfirmationDialog ---

void CCPAConsentConfirmationDialog::Awake() {
  FitHeightDownwards(ccpaConsentBody.Get());
  Connect<&CCPAConsentConfirmationDialog::OnConfirm>(confirmButton.Get(), this);
  Connect<&CCPAConsentConfirmationDialog::OnCancel>(cancelButton.Get(), this);
}

bool CCPAConsentConfirmationDialog::RequestShow(const ComplianceDialogController::OptionalOptions& options) {
  _ccpaConsentStatus = ComplianceDialogController::ReadStatus(options, Options::CcpaConsentStatus);
  // Awake sets no texts in this dialog, so this call is what fills them, on the first showing too.
  Retranslate();
  gameObject().SetActive(true);
  return true;
}

void CCPAConsentConfirmationDialog::Retranslate() {
  const bool denied = _ccpaConsentStatus == ConsentStatus::Deny;
  ApplyCustomFont({ccpaConsentTitle.Get(), ccpaConsentBody.Get()});
  SetText(ccpaConsentTitle.Get(), PhraseOf(denied ? Phrase::CCPA_EnableLimitedDataSharingConfirmation_Title
                                                  : Phrase::CCPA_DontSellMyPersonalInformationConfirmation_Title));
  SetText(ccpaConsentBody.Get(), PhraseOf(denied ? Phrase::CCPA_EnableLimitedDataSharingConfirmation_Body
                                                 : Phrase::CCPA_DontSellMyPersonalInformationConfirmation_Body));
  SetCaption(cancelButton.Get(), PhraseOf(Phrase::CCPA_Back));
  SetCaption(confirmButton.Get(), PhraseOf(Phrase::CCPA_Confirm));
}

void CCPAConsentConfirmationDialog::OnConfirm() {
  // NoResponse counts as sharing being on: confirming from NoResponse or Accept gives Deny, and
  // confirming from Deny gives Accept.
  const ConsentStatus turned = _ccpaConsentStatus == ConsentStatus::Deny ? ConsentStatus::Accept : ConsentStatus::Deny;
  if (ComplianceDialogController* controller = Controller())
    controller->HideDialogWithCCPAResultWithImmediateSync(true, turned);
}

void CCPAConsentConfirmationDialog::OnCancel() {
  // The status is handed back unturned, so the first dialog makes the same offer again.
  if (ComplianceDialogController* controller = Controller())
    controller->ShowDialog(ComplianceDialogController::DialogType::CCPAConsent, StatusOption(_ccpaConsentStatus));
}

}  // namespace ashvale
