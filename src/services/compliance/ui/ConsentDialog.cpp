/*
 * Fills the consent panel, keeps the stored status apart from a choice still pending on the
 * switch, and hands the player's answer to the controller. RequestShow loads the stored status and
 * drops the pending one, OnSwitchToggled records a new pending one, and OnOk compares the two. The
 * accept and deny buttons bypass both and report a plain true or false. Awake subscribes to the
 * switch, and OnDestroy takes that subscription back.
 */
#include "services/compliance/ui/ConsentDialog.h"

#include "services/compliance/Phrase.h"

namespace ashvale {
namespace {

using Options = ComplianceDialogController::DialogOptions;

}  // namespace

std::string ConsentDialog::BodyWithLegalAdsLinks(std::string body) {
  // The order matters: this pass turns the short link name into the longer one, and the next turns
  // both into legalAds. Swapped, a privacyPolicyLink would stop at quorPrivacyPolicyLink.
  ReplaceAll(body, "<link=\"privacyPolicyLink\">", "<link=\"quorPrivacyPolicyLink\">");
  ReplaceAll(body, "<link=\"quorPrivacyPolicyLink\">", "<link=\"legalAds\">");
  return body;
}

// Null when the button handle is empty or its object has no SwitchButton, so callers test the
// result.
SwitchButton* ConsentDialog::Switch() const {
  platform::Button* button = consentChangeStatusButton.Get();
  return button ? button->gameObject().GetComponent<SwitchButton>() : nullptr;
}

void ConsentDialog::Awake() {
  FitHeightDownwards(consentBody.Get());
  Retranslate();
  Connect<&ConsentDialog::OnAccept>(acceptButton.Get(), this);
  Connect<&ConsentDialog::OnDeny>(denyButton.Get(), this);
  Connect<&ConsentDialog::OnOk>(okButton.Get(), this);
  if (SwitchButton* toggle = Switch())
    toggle->AddOnToggle(EventHandlerList<bool>::Handler::Bind<&ConsentDialog::OnSwitchToggled>(this));
}

void ConsentDialog::OnDestroy() {
  // Binds the same method and object as Awake, so that the handler to remove matches the one
  // added.
  if (SwitchButton* toggle = Switch())
    toggle->RemoveOnToggle(EventHandlerList<bool>::Handler::Bind<&ConsentDialog::OnSwitchToggled>(this));
}

void ConsentDialog::Retranslate() {
  ApplyCustomFont({consentTitle.Get(), consentBody.Get()});
  SetText(consentTitle.Get(), PhraseOf(Phrase::Consent_Title));
  SetText(consentBody.Get(), BodyWithLegalAdsLinks(PhraseOf(Phrase::Consent_Body, {kCompanyName})));
  SetCaption(acceptButton.Get(), PhraseOf(Phrase::Consent_Accept));
  SetCaption(denyButton.Get(), PhraseOf(Phrase::Consent_Deny));
  SetCaption(okButton.Get(), PhraseOf(Phrase::Consent_Ok));
  // A pending choice wins over the stored status, so refreshing the texts does not undo what the
  // switch shows.
  ShowStatusCaption(_wipConsentStatus.value_or(_consentStatus));
}

// Any status but Accept reads as off, NoResponse included.
void ConsentDialog::ShowStatusCaption(ConsentStatus status) {
  SetText(consentStatusTitle.Get(),
          PhraseOf(status == ConsentStatus::Accept ? Phrase::Consent_On : Phrase::Consent_Off));
}

bool ConsentDialog::RequestShow(const ComplianceDialogController::OptionalOptions& options) {
  const bool allowDeny = ComplianceDialogController::ReadBool(options, Options::ShowWithAllowDeny);
  _consentStatus = ComplianceDialogController::ReadStatus(options, Options::GdprConsentStatus);
  ShowStatusCaption(_consentStatus);
  // A stored acceptance always shows the switch on; nothing here turns it off.
  if (SwitchButton* toggle = Switch(); toggle && _consentStatus == ConsentStatus::Accept && !toggle->IsChecked())
    toggle->SetIsChecked(true);
  // Reset after the switch is set, so a toggle event raised by SetIsChecked leaves no pending
  // choice behind.
  _wipConsentStatus.reset();
  if (platform::GameObject* footer = footerAllowDeny.Get()) footer->SetActive(allowDeny);
  if (platform::GameObject* footer = footerOk.Get()) footer->SetActive(!allowDeny);
  gameObject().SetActive(true);
  return true;
}

void ConsentDialog::OnSwitchToggled(bool on) {
  _wipConsentStatus = on ? ConsentStatus::Accept : ConsentStatus::Deny;
  ShowStatusCaption(*_wipConsentStatus);
}

void ConsentDialog::OnAccept() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialogWithConsentResult(true);
}

void ConsentDialog::OnDeny() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialogWithConsentResult(false);
}

void ConsentDialog::OnOk() {
  ComplianceDialogController* controller = Controller();
  if (!controller) return;
  // Only a net change counts. With Accept stored, switching off reports true and Deny; switching
  // off and on again leaves Accept pending, equal to the stored status, and reports false.
  if (_wipConsentStatus && *_wipConsentStatus != _consentStatus) {
    // Copied first, because the reset below destroys the pending value.
    const ConsentStatus chosen = *_wipConsentStatus;
    _wipConsentStatus.reset();
    controller->HideDialogWithConsentResultWithImmediateSync(true, chosen);
    return;
  }
  controller->HideDialogWithConsentResultWithImmediateSync(false, _consentStatus);
}

}  // namespace ashvale
