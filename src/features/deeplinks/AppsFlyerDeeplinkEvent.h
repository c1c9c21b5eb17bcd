#pragma once

#include <string>

#include "core/ContextSlot.h"
#include "core/FeatureBeaconType.h"

namespace ashvale {

// A deep link of the attribution SDK names a feature beacon of the camp by its template name. The
// first load of the game then opens the camp (when the player has it), and once the named beacon is
// placed there it is opened as if tapped. A link that arrives while the game runs waits for the next
// camp load. The link waiting is one per game context (ContextSlot); a fresh one has none. Main
// thread only.
class AppsFlyerDeeplinkEvent {
 public:
  static constexpr const char* k_DeeplinkKey = "deep_link_value";

  static AppsFlyerDeeplinkEvent& Current() { return ContextSlot<AppsFlyerDeeplinkEvent>::Current(); }

  // A valid link waits for the first load or the next camp load.
  static bool IsReceived() { return Current().m_isReceived; }
  static void SetIsReceived(bool received) { Current().m_isReceived = received; }
  // The last valid value (empty after an invalid one).
  static const std::string& DeepLinkValue() { return Current().m_deepLinkValue; }
  // The camp has a parent level the player has won.
  static bool IsCampAvailable();

  // A payload's deep-link value: valid when it is a beacon's template name (exactly); an invalid
  // one sends the load step deeplink_failed.
  static void OnPayloadReceived(const std::string& deepLinkValue);
  // The first load: sends deeplink_into_game and gives the camp when it is available, else drops
  // the link and gives the level unchanged.
  static std::string Load(const std::string& currentLevelId);
  // Every finished level load: no wait for a beacon is left, and the placed beacons are forgotten.
  static void OnLevelLoaded();
  // A finished camp load after OnLevelLoaded: a waiting link waits for its beacon to be placed.
  static void OnEnterCamp();
  // A beacon placed in the camp: the linked one is tapped.
  static void OnFeatureBeaconAdded(FeatureBeaconType featureBeaconType);

 private:
  std::string m_deepLinkValue;
  bool m_isReceived = false;
};

}  // namespace ashvale
