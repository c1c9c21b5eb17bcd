/*
 * Brings the attribution provider's payloads to the deep links by two ways that end in the same
 * handlers: payloads the analytics service already holds are pulled during set-up, and later ones
 * arrive as events through a listener. A payload without a usable deep-link value is logged and
 * goes no further. Nothing but the logger is kept here; the outcome of a link lives in
 * AppsFlyerDeeplinkEvent.
 */
#include "features/deeplinks/AppsFlyerAVIntegration.h"

#include "app/IAnalyticsService.h"
#include "app/IPushNotificationService.h"
#include "features/deeplinks/AppsFlyerDeeplinkEvent.h"
#include "net/Logger.h"
#include "services/analytics/AppsFlyerSceneComponent.h"

namespace ashvale {
namespace {

constexpr const char* kImplementationId = "AppsFlyer";

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<AppsFlyerAVIntegration>();
  return logger;
}

}  // namespace

void AppsFlyerAVIntegration::Init(IAnalyticsService& analyticsService,
                                  IPushNotificationService& pushNotificationService, const std::string& userId) {
  pushNotificationService.SetExternalUserId(userId, {}, [] {});
  HandleConversionPayloadAppsFlyer(analyticsService.GetTrackingProviderConversionPayload(kImplementationId));
  // The handler runs only for a payload that is held: an empty one would log an error, though a
  // start without a link is ordinary.
  if (const std::optional<AnalyticsPayload> early =
          analyticsService.GetTrackingProviderAppOpenAttributionPayload(kImplementationId))
    HandleAppOpenAttributionPayloadAppsFlyer(early);
  // Once per service: a second set-up on the same service does not listen twice.
  const ImplementationEventHandler listener = ImplementationEventHandler::FromFunction(&OnImplementationEvent);
  analyticsService.RemoveImplementationEventDelegate(listener);
  analyticsService.AddImplementationEventDelegate(listener);
}

void AppsFlyerAVIntegration::OnImplementationEvent(const AnalyticsImplementationEvent& ev) {
  if (ev.ImplementationId != kImplementationId) return;
  if (ev.Type == TrackingProviderConversionEvent::TypeText) {
    if (const auto* conversion = dynamic_cast<const TrackingProviderConversionEvent*>(&ev))
      HandleConversionPayloadAppsFlyer(conversion->Payload);
  } else if (ev.Type == TrackingProviderAppOpenAttributionEvent::TypeText) {
    // The type text does not prove the class. A failed cast becomes nullopt, which the handler
    // logs as a null payload.
    const auto* appOpen = dynamic_cast<const TrackingProviderAppOpenAttributionEvent*>(&ev);
    HandleAppOpenAttributionPayloadAppsFlyer(appOpen ? std::optional<AnalyticsPayload>(appOpen->Payload)
                                                     : std::nullopt);
  }
}

void AppsFlyerAVIntegration::HandleAppOpenAttributionPayloadAppsFlyer(const std::optional<AnalyticsPayload>& payload) {
  if (!payload) {
    Log().Error("Payload is null");
    return;
  }
  const auto found = payload->find(AppsFlyerDeeplinkEvent::k_DeeplinkKey);
  if (found == payload->end()) {
    Log().Error("Payload does not contain key: 'deep_link_value'");
    return;
  }
  // A key that is present can still yield no text, so a missing key and a null value are logged as
  // separate errors.
  const std::optional<std::string> value = AppsFlyerSceneComponent::ValueText(found->second);
  if (!value) {
    Log().Error("In payload, key['deep_link_value'] has 'null' value.");
    return;
  }
  AppsFlyerDeeplinkEvent::OnPayloadReceived(*value);
}

}  // namespace ashvale
