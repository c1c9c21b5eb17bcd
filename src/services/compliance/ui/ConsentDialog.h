#pragma once

#include <optional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "services/compliance/ui/ComplianceDialog.h"
#include "services/compliance/ui/SwitchButton.h"

namespace ashvale {

// The GDPR consent dialog: first asked with Agree and Decline, later (from the privacy settings)
// with a switch and OK, which reports whether the status changed.
class ConsentDialog final : public ComplianceDialog {
 public:
  platform::Handle<platform::TextLabel> consentTitle;
  platform::Handle<platform::TextLabel> consentBody;
  platform::Handle<platform::TextLabel> consentStatusTitle;
  platform::Handle<platform::GameObject> footerAllowDeny;
  platform::Handle<platform::Button> acceptButton;
  platform::Handle<platform::Button> denyButton;
  platform::Handle<platform::GameObject> footerOk;
  platform::Handle<platform::Button> okButton;
  platform::Handle<platform::Button> consentChangeStatusButton;

  bool RequestShow(const ComplianceDialogController::OptionalOptions& options) override;
  ComplianceDialogController::DialogType GetDialogType() const override {
    return ComplianceDialogController::DialogType::GDPRConsent;
  }
  // The consent body with every privacy link opening the advertising document.
  static std::string BodyWithLegalAdsLinks(std::string body);

  void OnAccept();
  void OnDeny();
  void OnOk();
  void OnSwitchToggled(bool on);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Retranslate();
  void ShowStatusCaption(ConsentStatus status);
  SwitchButton* Switch() const;

  ConsentStatus _consentStatus = ConsentStatus::NoResponse;
  std::optional<ConsentStatus> _wipConsentStatus;
};

}  // namespace ashvale
