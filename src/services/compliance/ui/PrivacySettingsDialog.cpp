/*
 * Shows the privacy settings menu, lays it out for the consent buttons that apply, and sends each
 * choice to the controller. RequestShow arranges the panel, stores both consent statuses and then
 * refreshes the captions, one of which depends on the CCPA status. The stored statuses are passed
 * on as options when a consent dialog is opened from here, so that dialog starts from the same
 * values. The dialog changes no consent itself.
 */
#include "services/compliance/ui/PrivacySettingsDialog.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "services/compliance/Phrase.h"

namespace ashvale {
namespace {

using Options = ComplianceDialogController::DialogOptions;
using Type = ComplianceDialogController::DialogType;

void Show(platform::Button* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

// Moves the button by its anchored position; a missing button or RectTransform is skipped.
void Place(platform::Button* button, const platform::Vector2& place) {
  if (!button) return;
  if (auto* rect = button->gameObject().GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition(place);
}

}  // namespace

void PrivacySettingsDialog::Awake() {
  ShowLogo(logo.Get());
  Retranslate();
  Connect<&PrivacySettingsDialog::OnTermsOfService>(termsOfServiceButton.Get(), this);
  // Despite its name, privacySettingsButton opens the privacy policy.
  Connect<&PrivacySettingsDialog::OnPrivacyPolicy>(privacySettingsButton.Get(), this);
  Connect<&PrivacySettingsDialog::OnChangeCCPAConsent>(changeCCPAConsentButton.Get(), this);
  Connect<&PrivacySettingsDialog::OnChangeGDPRConsentStatus>(changeGDPRConsentStatusButton.Get(), this);
  Connect<&PrivacySettingsDialog::OnDeleteMyData>(deleteMyDataButton.Get(), this);
  Connect<&PrivacySettingsDialog::OnShowMyData>(showMyDataButton.Get(), this);
  Connect<&PrivacySettingsDialog::OnClose>(closeButton.Get(), this);
}

void PrivacySettingsDialog::Layout(const ComplianceDialogController::OptionalOptions& options) {
  auto* panel = gameObject().GetComponent<platform::RectTransform>();
  // Changes the height alone and keeps the current width; without a RectTransform it does nothing.
  const auto setHeight = [panel](float height) {
    if (panel) panel->SetSizeDelta({panel->sizeDelta().x, height});
  };
  // No options at all means that neither consent is skipped: both buttons show at full height.
  if (!options) {
    Show(changeCCPAConsentButton.Get(), true);
    Show(changeGDPRConsentStatusButton.Get(), true);
    setHeight(kHeightBoth);
    return;
  }
  const bool skipCcpa = ComplianceDialogController::ReadBool(options, Options::SkipCcpaConsent);
  const bool skipGdpr = ComplianceDialogController::ReadBool(options, Options::SkipGdprConsent);
  Show(changeCCPAConsentButton.Get(), !skipCcpa);
  Show(changeGDPRConsentStatusButton.Get(), !skipGdpr);
  // Both places are set on each pass through here, because an earlier showing may have moved the
  // CCPA button to the lower place.
  Place(changeCCPAConsentButton.Get(), kUpperConsentPlace);
  Place(changeGDPRConsentStatusButton.Get(), kLowerConsentPlace);
  if (skipCcpa && skipGdpr) {
    // The panel height follows the number of consent buttons left: none, one or both. With only
    // GDPR skipped, the CCPA button moves down and kHeightOne applies; with only CCPA skipped, the
    // GDPR button is in the lower place already.
    setHeight(kHeightNone);
  } else if (skipCcpa || skipGdpr) {
    // The one button left takes the lower place.
    if (skipGdpr) Place(changeCCPAConsentButton.Get(), kLowerConsentPlace);
    setHeight(kHeightOne);
  } else {
    setHeight(kHeightBoth);
  }
}

bool PrivacySettingsDialog::RequestShow(const ComplianceDialogController::OptionalOptions& options) {
  Layout(options);
  _ccpaConsentStatus = ComplianceDialogController::ReadStatus(options, Options::CcpaConsentStatus);
  _gdprConsentStatus = ComplianceDialogController::ReadStatus(options, Options::GdprConsentStatus);
  // Has to come after the statuses are stored, or the CCPA caption would show the previous state.
  Retranslate();
  gameObject().SetActive(true);
  return true;
}

void PrivacySettingsDialog::Retranslate() {
  SetCaption(termsOfServiceButton.Get(), PhraseOf(Phrase::PrivacySettings_TermsOfService));
  SetCaption(privacySettingsButton.Get(), PhraseOf(Phrase::PrivacySettings_PrivacySettings));
  // The caption names what pressing would change: after a denial it offers to enable limited data
  // sharing, and for any other status it offers the opt-out.
  SetCaption(changeCCPAConsentButton.Get(), PhraseOf(_ccpaConsentStatus == ConsentStatus::Deny
                                                         ? Phrase::PrivacySettings_EnableLimitedDataSharing
                                                         : Phrase::PrivacySettings_DontSellMyPersonalInformation));
  SetCaption(changeGDPRConsentStatusButton.Get(), PhraseOf(Phrase::PrivacySettings_ChangeConsentStatus));
  SetCaption(deleteMyDataButton.Get(), PhraseOf(Phrase::PrivacySettings_DeleteMyData));
  SetCaption(showMyDataButton.Get(), PhraseOf(Phrase::PrivacySettings_ShowMyData));
}

void PrivacySettingsDialog::OnTermsOfService() {
  ComplianceDialogController* controller = Controller();
  if (!controller) return;
  // The open request goes out before the dialog is hidden and carries this dialog's type, which
  // tells the controller where it came from.
  controller->HandleTermsOfServiceOpenRequest(Type::PrivacySettings);
  controller->HideDialog(false);
}

void PrivacySettingsDialog::OnPrivacyPolicy() {
  ComplianceDialogController* controller = Controller();
  if (!controller) return;
  controller->HandlePrivacyPolicyOpenRequest(Type::PrivacySettings);
  // Passes false, as for the terms of service, where OnClose passes true.
  controller->HideDialog(false);
}

void PrivacySettingsDialog::OnChangeCCPAConsent() {
  // Hands over the status read in RequestShow, so the consent dialog need not look it up.
  if (ComplianceDialogController* controller = Controller())
    controller->ShowDialog(Type::CCPAConsent,
                           ComplianceDialogController::Options{{Options::CcpaConsentStatus, _ccpaConsentStatus}});
}

void PrivacySettingsDialog::OnChangeGDPRConsentStatus() {
  // Without ShowWithAllowDeny the consent dialog opens with its switch and OK.
  if (ComplianceDialogController* controller = Controller())
    controller->ShowDialog(Type::GDPRConsent,
                           ComplianceDialogController::Options{{Options::GdprConsentStatus, _gdprConsentStatus}});
}

void PrivacySettingsDialog::OnDeleteMyData() {
  if (ComplianceDialogController* controller = Controller()) controller->ShowDialog(Type::DeleteMyData);
}

// Does not open the address dialog directly, as OnDeleteMyData does with its own; it reports a
// request and leaves the next step to the controller.
void PrivacySettingsDialog::OnShowMyData() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialogWithShowMyDataRequest();
}

void PrivacySettingsDialog::OnClose() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialog(true);
}

}  // namespace ashvale
