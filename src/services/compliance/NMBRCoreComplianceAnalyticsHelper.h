#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>

#include "app/INMBRAppleTrackingOnboardingViewController.h"
#include "app/INMBRCoreComplianceService.h"

namespace ashvale {

// The tracking-consent flow's analytics events ("att_funnel" and "pre_att_popup"). Each is
// dispatched as the application event "analytics_event_track", which the core app turns into an
// analytics event once its second tier is up; before that nobody listens and the event is lost.
class NMBRCoreComplianceAnalyticsHelper {
 public:
  using EventMap = std::map<std::string, std::any>;

  static constexpr const char* kApplicationEvent = "analytics_event_track";
  static constexpr const char* kEventName = "event_name";
  static constexpr const char* kFunnelEvent = "att_funnel";
  static constexpr const char* kOnboardingEvent = "pre_att_popup";
  static constexpr const char* kSourceAppStart = "app_start";
  static constexpr const char* kReasonNotSupported = "not_supported";
  static constexpr const char* kReasonRespondedBefore = "responded_before";
  static constexpr const char* kReasonUnknown = "unknown";

  // "notdetermined", "restricted", "denied", "authorized".
  static std::string StatusText(AppTrackingAuthorizationStatus status);

  static void TrackATTFunnelStepPopupQueryEvent(bool isAuthorized, bool isSupported, bool isEnabled,
                                                AppTrackingAuthorizationStatus status);
  static void TrackATTFunnelPopupShowStepNotShownEvent(const std::string& reason,
                                                       AppTrackingAuthorizationStatus attStatus,
                                                       const std::string& source);
  static void TrackATTFunnelPopupShowStepShownEvent(AppTrackingAuthorizationStatus attStatus,
                                                    const std::string& source);
  static void TrackATTFunnelStepPopupShowResultEvent(AppTrackingAuthorizationStatus newAttStatus,
                                                     AppTrackingAuthorizationStatus appStartStatus);
  static void TrackATTFunnelOpenSettingStepEvent();
  // The onboarding screen's events: the custom entries first, then "type" (the launch reason's
  // text, "unknown" without one) and "action".
  static void TrackATTOnboardingPopupShowEvent(const INMBRAppleTrackingOnboardingLaunchReason* reason,
                                               std::optional<EventMap> custom);
  static void TrackATTOnboardingPopupAllowEvent(const INMBRAppleTrackingOnboardingLaunchReason* reason,
                                                std::optional<EventMap> custom);
  static void TrackATTOnboardingPopupCloseEvent(const INMBRAppleTrackingOnboardingLaunchReason* reason,
                                                std::optional<EventMap> custom);

 private:
  static void TrackATTOnboardingPopupEvent(const INMBRAppleTrackingOnboardingLaunchReason* reason,
                                           std::optional<EventMap> custom, const char* action);
  static void Dispatch(const EventMap& payload);
};

}  // namespace ashvale
