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

platform::Delegate<void(FeatureBeaconType)> BeaconAddedListener() {
  return platform::Delegate<void(FeatureBeaconType)>::FromFunction(&AppsFlyerDeeplinkEvent::OnFeatureBeaconAdded);
}

}  // namespace

bool AppsFlyerDeeplinkEvent::IsCampAvailable() {
  const LevelData* camp = LevelDataManager::Item("Level_Home");
  if (!camp) return false;
  for (const LevelData* parent : camp->Parents)
    if (parent && parent->EverCompleted()) return true;
  return false;
}

void AppsFlyerDeeplinkEvent::OnPayloadReceived(const std::string& deepLinkValue) {
  Log().Debug("AppsFlyer.OnPayloadReceived: Deep Link Value: {0}", deepLinkValue);
  s_isReceived = FeatureBeacon::IsFeatureBeaconTypeFromPrefabNameValid(deepLinkValue);
  s_deepLinkValue = s_isReceived ? deepLinkValue : std::string();
  if (!s_isReceived) QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::deeplink_failed);
}

std::string AppsFlyerDeeplinkEvent::Load(const std::string& currentLevelId) {
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::deeplink_into_game);
  if (IsCampAvailable()) return "Level_Home";
  s_isReceived = false;
  return currentLevelId;
}

void AppsFlyerDeeplinkEvent::OnLevelLoaded() {
  FeatureBeaconReference::OnFeatureBeaconAdded.RemoveAllListeners();
  FeatureBeaconReference::Clear();
}

void AppsFlyerDeeplinkEvent::OnEnterCamp() {
  if (!s_isReceived) return;
  FeatureBeaconReference::OnFeatureBeaconAdded.AddListener(BeaconAddedListener());
  s_isReceived = false;
}

void AppsFlyerDeeplinkEvent::OnFeatureBeaconAdded(FeatureBeaconType featureBeaconType) {
  if (featureBeaconType != FeatureBeacon::FeatureBeaconTypeFromPrefab(s_deepLinkValue)) return;
  FeatureBeaconReference::OnFeatureBeaconAdded.RemoveListener(BeaconAddedListener());
  FeatureBeacon* beacon = nullptr;
  if (!FeatureBeaconReference::Get(s_deepLinkValue, beacon)) return;
  FeatureBeaconReference::Clear();
  Log().Info("The deep link opens the beacon {0}.", s_deepLinkValue);
  beacon->OnTap();
}

void AppsFlyerDeeplinkEvent::Reset() {
  FeatureBeaconReference::OnFeatureBeaconAdded.RemoveListener(BeaconAddedListener());
  s_deepLinkValue.clear();
  s_isReceived = false;
}

}  // namespace ashvale
