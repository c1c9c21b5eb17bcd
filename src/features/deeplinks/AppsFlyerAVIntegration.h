#pragma once

#include <optional>
#include <string>

#include "app/AnalyticsImplementationEvent.h"

namespace ashvale {

class IAnalyticsService;
class IPushNotificationService;

// The game's side of the attribution SDK, set up once the services are ready: the push service gets
// the player's user id, and every app-open attribution payload (one that came before the set-up
// too) hands its deep-link value to the deep links. Main thread only.
class AppsFlyerAVIntegration {
 public:
  static void Init(IAnalyticsService& analyticsService, IPushNotificationService& pushNotificationService,
                   const std::string& userId);
  // Conversion data is not used by the game.
  static void HandleConversionPayloadAppsFlyer(const std::optional<AnalyticsPayload>&) {}
  static void HandleAppOpenAttributionPayloadAppsFlyer(const std::optional<AnalyticsPayload>& payload);

 private:
  static void OnImplementationEvent(const AnalyticsImplementationEvent& ev);
};

}  // namespace ashvale
