/*
 * Keeps one attribution link from its arrival until the beacon it names is placed in the camp and
 * tapped. OnPayloadReceived checks and stores the value, Load picks the level to open, and
 * OnEnterCamp trades the waiting flag for a listener on placed beacons. OnLevelLoaded has to run
 * before OnEnterCamp, because it removes every listener, the one OnEnterCamp adds included.
 */
#include "features/deeplinks/AppsFlyerDeeplinkEvent.h"

#include "features/beacons/FeatureBeacon.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "net/Logger.h"
#include "platform/engine/Delegate.h"
#include "services/LoadEventType.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<AppsFlyerDeeplinkEvent>();
  return logger;
}

// Adding and removing both build the delegate from the same function, which lets the removal match
// the earlier registration.
platform::Delegate<void(FeatureBeaconType)> BeaconAddedListener() {
  return platform::Delegate<void(FeatureBeaconType)>::FromFunction(&AppsFlyerDeeplinkEvent::OnFeatureBeaconAdded);
}

}  // namespace

bool AppsFlyerDeeplinkEvent::IsCampAvailable() {
  const LevelData* camp = LevelDataManager::Item("Level_Home");
  if (!camp) return false;
  // One completed parent is enough; a camp without parents is not available.
  for (const LevelData* parent : camp->Parents)
    if (parent && parent->EverCompleted()) return true;
  return false;
}

void AppsFlyerDeeplinkEvent::OnPayloadReceived(const std::string& deepLinkValue) {
  Log().Debug("AppsFlyer.OnPayloadReceived: Deep Link Value: {0}", deepLinkValue);
  AppsFlyerDeeplinkEvent& link = Current();
  link.m_isReceived = FeatureBeacon::IsFeatureBeaconTypeFromPrefabNameValid(deepLinkValue);
  // An invalid value also replaces a valid link that was still waiting.
  link.m_deepLinkValue = link.m_isReceived ? deepLinkValue : std::string();
  if (!link.m_isReceived) QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::deeplink_failed);
}

std::string AppsFlyerDeeplinkEvent::Load(const std::string& currentLevelId) {
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::deeplink_into_game);
  if (IsCampAvailable()) return "Level_Home";
  Current().m_isReceived = false;
  return currentLevelId;
}

void AppsFlyerDeeplinkEvent::OnLevelLoaded() {
  FeatureBeaconReference::OnFeatureBeaconAdded.RemoveAllListeners();
  FeatureBeaconReference::Clear();
}

void AppsFlyerDeeplinkEvent::OnEnterCamp() {
  if (!Current().m_isReceived) return;
  FeatureBeaconReference::OnFeatureBeaconAdded.AddListener(BeaconAddedListener());
  // Only the flag falls here. The value stays, since OnFeatureBeaconAdded compares each placed
  // beacon with it.
  Current().m_isReceived = false;
}

void AppsFlyerDeeplinkEvent::OnFeatureBeaconAdded(FeatureBeaconType featureBeaconType) {
  const std::string& linked = Current().m_deepLinkValue;
  if (featureBeaconType != FeatureBeacon::FeatureBeaconTypeFromPrefab(linked)) return;
  FeatureBeaconReference::OnFeatureBeaconAdded.RemoveListener(BeaconAddedListener());
  FeatureBeacon* beacon = nullptr;
  if (!FeatureBeaconReference::Get(linked, beacon)) return;
  FeatureBeaconReference::Clear();
  Log().Info("The deep link opens the beacon {0}.", linked);
  beacon->OnTap();
}

}  // namespace ashvale
