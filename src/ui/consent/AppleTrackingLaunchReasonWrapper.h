#pragma once

#include <string>

#include "app/INMBRAppleTrackingOnboardingViewController.h"
#include "ui/consent/Modal_Consent.h"

namespace ashvale {

// Why the game shows its onboarding: the consent dialog's type, as the onboarding events name it.
class AppleTrackingLaunchReasonWrapper final : public INMBRAppleTrackingOnboardingLaunchReason {
 public:
  explicit AppleTrackingLaunchReasonWrapper(Modal_Consent::ModalType modalType) : _modalType(modalType) {}

  // "regular", "retention", "cloud"; "unknown" for any other value.
  std::string ToAnalyticsEventType() const override {
    switch (_modalType) {
      case Modal_Consent::ModalType::Regular:
        return "regular";
      case Modal_Consent::ModalType::Retention:
        return "retention";
      case Modal_Consent::ModalType::Cloud:
        return "cloud";
    }
    return "unknown";
  }

 private:
  Modal_Consent::ModalType _modalType;
};

}  // namespace ashvale
