/*
 * Connects the consent dialog to the compliance service's onboarding steps. Showing the screen
 * opens a dialog and binds its two buttons to this object; a press closes the dialog and then
 * reports Ok or Cancel through the base class. Disposal is a separate, later step that hands
 * control back to the creator. The dialog is held by a handle, which is tested before each use.
 */
#include "ui/consent/AppleTrackingOnboardingView.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "app/AnalyticsEventData.h"
#include "net/Logger.h"
#include "platform/ui/Selectable.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/consent/AppleTrackingLaunchReasonWrapper.h"

namespace ashvale {

// The type is used twice: wrapped as the launch reason for the base class, and kept to choose
// which dialog _Show opens.
AppleTrackingOnboardingView::AppleTrackingOnboardingView(Modal_Consent::ModalType modalType,
                                                         std::function<void()> onComplete)
    : NMBRAbstractAppleTrackingOnboardingViewController(std::make_shared<AppleTrackingLaunchReasonWrapper>(modalType)),
      _logger(Logger::Factory::Create<AppleTrackingOnboardingView>()),
      _modalType(modalType),
      _onComplete(std::move(onComplete)) {}

AppleTrackingOnboardingView::~AppleTrackingOnboardingView() {
  // A dialog still open must not call into a screen that is gone.
  if (Modal_Consent* view = _view.Get()) {
    if (platform::Button* allow = view->AllowButton.Get()) allow->onClick().RemoveAllListeners();
    if (platform::Button* close = view->CloseButton.Get()) close->onClick().RemoveAllListeners();
  }
}

void AppleTrackingOnboardingView::_Show(INMBRCoreComplianceServiceAppleAppTracking& service) {
  if (_view.Get()) throw std::logic_error("View cannot be re-initiate while there is already in screen.");
  _logger.Debug("Showing Apple Tracking Onboarding popup: Initial status of ATT {0}",
                FormatText(service.AppleAppTrackingTransparencyUserConsentStatus()));
  Modal_Consent* view = Modal_Consent::Show(_modalType);
  _view = view;
  // Both listeners are bound to this object, so they have to come off before it goes: CloseView
  // removes them after a press, the destructor if the dialog is still open.
  if (platform::Button* allow = view->AllowButton.Get())
    allow->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<&AppleTrackingOnboardingView::OnAllow>(this));
  if (platform::Button* close = view->CloseButton.Get())
    close->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<&AppleTrackingOnboardingView::OnClose>(this));
}

void AppleTrackingOnboardingView::CloseView() {
  Modal_Consent* view = _view.Get();
  // Cleared before anything else, so a repeated call finds no dialog and returns, and _Show may
  // open a new one.
  _view = {};
  if (!view) return;
  // An equal listener, built from the same method and object, identifies the one to remove; other
  // listeners on the button stay.
  if (platform::Button* allow = view->AllowButton.Get())
    allow->onClick().RemoveListener(platform::SerialEvent<>::Listener::Bind<&AppleTrackingOnboardingView::OnAllow>(this));
  if (platform::Button* close = view->CloseButton.Get())
    close->onClick().RemoveListener(platform::SerialEvent<>::Listener::Bind<&AppleTrackingOnboardingView::OnClose>(this));
  view->Close();
}

void AppleTrackingOnboardingView::OnAllow() {
  _logger.Debug("Allowed to show ATT popup.");
  CloseView();
  // Raised last, once the dialog is released, so a handler that shows the screen again does not
  // meet the exception in _Show.
  RaiseOnComplete(NMBRAppleTrackingOnboardingStatus::Ok);
}

void AppleTrackingOnboardingView::OnClose() {
  _logger.Debug("Disallowed to show ATT popup.");
  CloseView();
  RaiseOnComplete(NMBRAppleTrackingOnboardingStatus::Cancel);
}

void AppleTrackingOnboardingView::Dispose(bool popupRequested, AppTrackingAuthorizationStatus status) {
  _logger.Debug("Popup Request {0}, Final Authorization Status: {1}", popupRequested ? "True" : "False",
                FormatText(status));
  // The creator's callback runs whatever the status and whether or not the popup was requested;
  // both values are only logged.
  if (_onComplete) _onComplete();
}

std::optional<NMBRCoreComplianceAnalyticsHelper::EventMap> AppleTrackingOnboardingView::GetCustomEventDataMap() {
  AnalyticsEventData fields;
  QVAnalyticsHelper::addCommonFields(fields);
  NMBRCoreComplianceAnalyticsHelper::EventMap map;
  for (const auto& [key, value] : fields.Entries())
    if (value) map[key] = *value;
  if (map.empty()) return std::nullopt;
  return map;
}

}  // namespace ashvale
