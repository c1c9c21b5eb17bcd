#pragma once

#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "services/compliance/ui/ComplianceDialog.h"

namespace ashvale {

// The privacy settings menu: the legal documents, the CCPA and GDPR consent dialogs (each left out
// where the player's law does not apply, the panel shrinking to fit) and the personal-data
// requests.
class PrivacySettingsDialog final : public ComplianceDialog {
 public:
  static constexpr float kHeightBoth = 760.0f;
  static constexpr float kHeightOne = 660.0f;
  static constexpr float kHeightNone = 560.0f;
  static constexpr platform::Vector2 kUpperConsentPlace{-69.5f, 328.0f};
  static constexpr platform::Vector2 kLowerConsentPlace{-69.5f, 220.0f};

  platform::Handle<platform::Button> termsOfServiceButton;
  platform::Handle<platform::Button> privacySettingsButton;
  platform::Handle<platform::Button> changeCCPAConsentButton;
  platform::Handle<platform::Button> changeGDPRConsentStatusButton;
  platform::Handle<platform::Button> deleteMyDataButton;
  platform::Handle<platform::Button> showMyDataButton;
  platform::Handle<platform::Button> closeButton;
  platform::Handle<platform::Image> logo;

  bool RequestShow(const ComplianceDialogController::OptionalOptions& options) override;
  ComplianceDialogController::DialogType GetDialogType() const override {
    return ComplianceDialogController::DialogType::PrivacySettings;
  }

  void OnTermsOfService();
  void OnPrivacyPolicy();
  void OnChangeCCPAConsent();
  void OnChangeGDPRConsentStatus();
  void OnDeleteMyData();
  void OnShowMyData();
  void OnClose();

 protected:
  void Awake() override;

 private:
  void Layout(const ComplianceDialogController::OptionalOptions& options);
  void Retranslate();

  ConsentStatus _ccpaConsentStatus = ConsentStatus::NoResponse;
  ConsentStatus _gdprConsentStatus = ConsentStatus::NoResponse;
};

}  // namespace ashvale
