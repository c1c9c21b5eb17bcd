/*
 * Builds the payloads of the consent flow's analytics events and hands them to the event
 * dispatcher. The funnel methods fill in a fixed set of entries per step, while the onboarding
 * methods differ in their action text and share one builder. The class keeps no state, so the
 * callers decide the order of the events.
 */
#include "services/compliance/NMBRCoreComplianceAnalyticsHelper.h"

#include <utility>

#include "core/EventDispatcher.h"

namespace ashvale {
namespace {

// Gives text, not a bool, so the flags travel in the payload as std::string like the other
// entries.
std::string Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string NMBRCoreComplianceAnalyticsHelper::StatusText(AppTrackingAuthorizationStatus status) {
  switch (status) {
    case AppTrackingAuthorizationStatus::NotDetermined:
      return "notdetermined";
    case AppTrackingAuthorizationStatus::Restricted:
      return "restricted";
    case AppTrackingAuthorizationStatus::Denied:
      return "denied";
    case AppTrackingAuthorizationStatus::Authorized:
      return "authorized";
  }
  // Reached when the value matches no named status, for instance one cast from a platform number:
  // a value of 7 would give "7".
  return std::to_string(static_cast<int>(status));
}

void NMBRCoreComplianceAnalyticsHelper::Dispatch(const EventMap& payload) {
  EventDispatcher::DispatchEvent(kApplicationEvent, payload);
}

void NMBRCoreComplianceAnalyticsHelper::TrackATTFunnelStepPopupQueryEvent(bool isAuthorized, bool isSupported,
                                                                          bool isEnabled,
                                                                          AppTrackingAuthorizationStatus) {
  // The literals are wrapped in std::string because the map holds std::any: a bare literal would
  // be stored as const char*, and an any_cast to std::string would then fail.
  Dispatch({{kEventName, std::string(kFunnelEvent)},
            {"step", std::string("att_popup_query")},
            {"is_authorized", Bool(isAuthorized)},
            {"is_supported", Bool(isSupported)},
            {"is_enabled", Bool(isEnabled)}});
}

void NMBRCoreComplianceAnalyticsHelper::TrackATTFunnelPopupShowStepNotShownEvent(
    const std::string& reason, AppTrackingAuthorizationStatus attStatus, const std::string& source) {
  // Shares the step "att_popup_show" with the shown event; "status" tells the two apart, and
  // "reason" is present just in this one.
  Dispatch({{kEventName, std::string(kFunnelEvent)},
            {"step", std::string("att_popup_show")},
            {"status", std::string("not_shown")},
            {"reason", reason},
            {"att_status", StatusText(attStatus)},
            {"source", source}});
}

void NMBRCoreComplianceAnalyticsHelper::TrackATTFunnelPopupShowStepShownEvent(AppTrackingAuthorizationStatus attStatus,
                                                                              const std::string& source) {
  Dispatch({{kEventName, std::string(kFunnelEvent)},
            {"step", std::string("att_popup_show")},
            {"status", std::string("shown")},
            {"att_status", StatusText(attStatus)},
            {"source", source}});
}

void NMBRCoreComplianceAnalyticsHelper::TrackATTFunnelStepPopupShowResultEvent(
    AppTrackingAuthorizationStatus newAttStatus, AppTrackingAuthorizationStatus appStartStatus) {
  // Carries the answer before and after the prompt: a player who had not been asked at the start
  // and then refuses gives "denied" as new and "notdetermined" as app start.
  Dispatch({{kEventName, std::string(kFunnelEvent)},
            {"step", std::string("att_popup_result")},
            {"att_status_new", StatusText(newAttStatus)},
            {"att_status_appstart", StatusText(appStartStatus)}});
}

void NMBRCoreComplianceAnalyticsHelper::TrackATTFunnelOpenSettingStepEvent() {
  Dispatch({{kEventName, std::string(kFunnelEvent)}, {"step", std::string("att_settings_open")}});
}

void NMBRCoreComplianceAnalyticsHelper::TrackATTOnboardingPopupShowEvent(
    const INMBRAppleTrackingOnboardingLaunchReason* reason, std::optional<EventMap> custom) {
  TrackATTOnboardingPopupEvent(reason, std::move(custom), "show");
}

void NMBRCoreComplianceAnalyticsHelper::TrackATTOnboardingPopupAllowEvent(
    const INMBRAppleTrackingOnboardingLaunchReason* reason, std::optional<EventMap> custom) {
  TrackATTOnboardingPopupEvent(reason, std::move(custom), "allow");
}

void NMBRCoreComplianceAnalyticsHelper::TrackATTOnboardingPopupCloseEvent(
    const INMBRAppleTrackingOnboardingLaunchReason* reason, std::optional<EventMap> custom) {
  TrackATTOnboardingPopupEvent(reason, std::move(custom), "close");
}

void NMBRCoreComplianceAnalyticsHelper::TrackATTOnboardingPopupEvent(
    const INMBRAppleTrackingOnboardingLaunchReason* reason, std::optional<EventMap> custom, const char* action) {
  // The map is taken by value and moved on from the public methods, so the custom entries are not
  // copied again here.
  EventMap payload = custom ? std::move(*custom) : EventMap{};
  // Written after the custom entries, so these three keys win: a custom "action" of "tap" in a
  // show event still goes out as "show".
  payload[kEventName] = std::string(kOnboardingEvent);
  payload["type"] = reason ? reason->ToAnalyticsEventType() : std::string(kReasonUnknown);
  payload["action"] = std::string(action);
  Dispatch(payload);
}

}  // namespace ashvale
