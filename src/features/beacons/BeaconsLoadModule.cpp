#include "features/beacons/BeaconsLoadModule.h"

#include <string>

#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardSite.h"
#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "core/ErrorReporting.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/FeatureBeacon.h"
#include "features/liveevents/QVEventBeaconRewards.h"
#include "game/FeatureBeaconHooks.h"
#include "game/GameBoardContext.h"
#include "game/Level.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "services/experiments/QVExperimentState.h"

namespace ashvale {
namespace {

std::int32_t CampDragonPower() {
  return DrawnObject::GetCampDragonPower(GameBoardContext::CurrentBoardContext());
}

}  // namespace

void BeaconsLoadModule::Install() {
  BeaconMissionServices services;
  services.campDragonPower = CampDragonPower;
  BeaconMissionManager::InstallServices(std::move(services));
  FeatureBeaconServices beaconServices;
  beaconServices.campDragonPower = CampDragonPower;
  FeatureBeacon::InstallServices(std::move(beaconServices));

  FeatureBeaconHooks hooks;
  hooks.campLoaded = [](Level& camp) {
    if (Board* board = camp.GetBoard()) {
      const BoardSite site(*board);
      (void)PlaceBeacons(site, BeaconMissionManager::GetBeaconsData(), site.Context().Registries().TotalDragonPower);
    }
  };
  hooks.tapped = [](DrawnObject& object) {
    if (FeatureBeacon* beacon = object.gameObject().GetComponent<FeatureBeacon>()) beacon->OnTap();
  };
  hooks.reloadFromSave = [] { BeaconMissionManager::Instance().ReloadFromSave(); };
  FeatureBeaconHooks::Install(std::move(hooks));

  static bool s_listening = false;
  if (!s_listening) {
    // A new experiment configuration may bring new camp beacon records.
    QVExperimentState::DataRegenerated().AddListener([] { BeaconMissionManager::BeaconDataProviderOfCamp().OnDataRegen(); });
    s_listening = true;
  }
  QVEventBeaconRewards::SetBeaconLevelSource(
      [](FeatureBeaconType beacon) { return BeaconMissionManager::Instance().GetProgress(beacon).Level; });
}

std::vector<FeatureBeacon*> BeaconsLoadModule::PlaceBeacons(const BoardSite& site,
                                                           const std::vector<FeatureBeaconExperiment>& records,
                                                           std::int32_t liveDragonPower) {
  (void)BeaconMissionManager::Instance();
  std::vector<FeatureBeacon*> bound;
  for (const FeatureBeaconExperiment& record : records) {
    if (record.VisibilityThreshold > 0 && liveDragonPower < record.VisibilityThreshold) {
      platform::EngineLog::Log("Beacons: " + record.Prefab + " is not placed (dragon power " +
                               std::to_string(liveDragonPower) + " below " + std::to_string(record.VisibilityThreshold) +
                               ")");
      continue;
    }
    if (!DrawnObject::GetDefinition(site, record.Prefab)) {
      ErrorReporting::RecordException("Missing Prefab", "Supplied prefab " + record.Prefab + " has no definition");
      continue;
    }
    DrawnObject* object = DrawnObject::Create(site, record.Prefab, ItemSource(), {}, -0.5f);
    if (object == nullptr) {
      platform::EngineLog::LogError("Beacons: the beacon " + record.Prefab + " could not be made");
      continue;
    }
    FeatureBeacon* beacon = object->gameObject().GetComponent<FeatureBeacon>();
    if (beacon != nullptr) {
      beacon->SetData(record);
      beacon->AddDrawnObjectReference(*beacon);
      bound.push_back(beacon);
    } else {
      object->SetRootPosition(record.InitialPosition[0], record.InitialPosition[1], record.InitialPosition[2]);
    }
    platform::EngineLog::Log("Beacons: " + record.Prefab + " is placed");
  }
  return bound;
}

}  // namespace ashvale
