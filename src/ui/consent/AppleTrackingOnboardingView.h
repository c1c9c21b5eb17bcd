#pragma once

#include <functional>
#include <optional>

#include "platform/engine/Object.h"
#include "services/compliance/NMBRAbstractAppleTrackingOnboardingViewController.h"
#include "ui/consent/Modal_Consent.h"

namespace ashvale {

class Logger;

// The game's onboarding screen: the consent dialog of its type, whose Allow and close buttons end
// the onboarding with Ok and Cancel. The core compliance service shows and disposes it; the
// creator's completion runs when it is disposed.
class AppleTrackingOnboardingView final : public NMBRAbstractAppleTrackingOnboardingViewController {
 public:
  AppleTrackingOnboardingView(Modal_Consent::ModalType modalType, std::function<void()> onComplete);
  ~AppleTrackingOnboardingView() override;

  void Dispose(bool popupRequested, AppTrackingAuthorizationStatus status) override;

  // The open dialog, or null.
  Modal_Consent* View() const { return _view.Get(); }
  Modal_Consent::ModalType ModalType() const { return _modalType; }

  void OnAllow();
  void OnClose();

 protected:
  // Throws std::logic_error while a dialog of this screen is open.
  void _Show(INMBRCoreComplianceServiceAppleAppTracking& service) override;
  std::optional<NMBRCoreComplianceAnalyticsHelper::EventMap> GetCustomEventDataMap() override;

 private:
  void CloseView();

  platform::Handle<Modal_Consent> _view;
  Logger& _logger;
  Modal_Consent::ModalType _modalType;
  std::function<void()> _onComplete;
};

}  // namespace ashvale
