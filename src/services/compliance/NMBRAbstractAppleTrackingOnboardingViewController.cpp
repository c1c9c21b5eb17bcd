/*
 * Ties the analytics of an onboarding screen to its life: showing it reports the show event, and
 * its completion reports allow or close. A derived screen supplies the display and calls
 * RaiseOnComplete, which runs this class's own handler and then those added from outside.
 */
#include "services/compliance/NMBRAbstractAppleTrackingOnboardingViewController.h"

#include <utility>

namespace ashvale {

NMBRAbstractAppleTrackingOnboardingViewController::NMBRAbstractAppleTrackingOnboardingViewController(
    std::shared_ptr<INMBRAppleTrackingOnboardingLaunchReason> launchReason)
    : m_launchReason(std::move(launchReason)) {
  // Added in the constructor, before a caller can add a handler, so it is first in the list.
  m_onComplete.Add(OnboardingCompleteHandler::Bind<&NMBRAbstractAppleTrackingOnboardingViewController::OnCompleted>(this));
}

void NMBRAbstractAppleTrackingOnboardingViewController::Show(INMBRCoreComplianceServiceAppleAppTracking& service) {
  // Sent before the display, so a screen that completes inside _Show still reports show first.
  SendShowEvent();
  _Show(service);
}

void NMBRAbstractAppleTrackingOnboardingViewController::RaiseOnComplete(NMBRAppleTrackingOnboardingStatus status) {
  m_onComplete.Invoke(this, NBMRAppleTrackingOnboardingCompleteEventArgs(status));
}

void NMBRAbstractAppleTrackingOnboardingViewController::OnCompleted(
    INMBRAppleTrackingOnboardingViewController*, const NBMRAppleTrackingOnboardingCompleteEventArgs& args) {
  // Any status other than Cancel counts as allow.
  if (args.Status == NMBRAppleTrackingOnboardingStatus::Cancel)
    SendCloseEvent();
  else
    SendAllowEvent();
}

void NMBRAbstractAppleTrackingOnboardingViewController::SendShowEvent() {
  NMBRCoreComplianceAnalyticsHelper::TrackATTOnboardingPopupShowEvent(m_launchReason.get(), GetCustomEventDataMap());
}

void NMBRAbstractAppleTrackingOnboardingViewController::SendAllowEvent() {
  NMBRCoreComplianceAnalyticsHelper::TrackATTOnboardingPopupAllowEvent(m_launchReason.get(), GetCustomEventDataMap());
}

void NMBRAbstractAppleTrackingOnboardingViewController::SendCloseEvent() {
  NMBRCoreComplianceAnalyticsHelper::TrackATTOnboardingPopupCloseEvent(m_launchReason.get(), GetCustomEventDataMap());
}

}  // namespace ashvale
