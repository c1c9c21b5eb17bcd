/*
 * Turns the realm's experiment data into the answers the beacon system asks for: the beacon
 * record, the unlock threshold and whether the realm exists. No answer is cached, so each one
 * follows the experiment data and the save as they stand at the call.
 */
#include "features/arcadia/ArcadiaBeaconDataProvider.h"

#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaConfigManager.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "game/experiments/ArcadiaExperimentData.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

ArcadiaBeaconDataProvider& ArcadiaBeaconDataProvider::Instance() {
  static ArcadiaBeaconDataProvider s_instance;
  return s_instance;
}

bool ArcadiaBeaconDataProvider::IsFeatureEnabled() {
  if (!ArcadiaConfigManager::Config()) {
    platform::EngineLog::LogError("Experiment config is null! No arcadia for this player.");
    return false;
  }
  const ArcadiaExperimentData* data = ArcadiaConfigManager::ExperimentData();
  return data && data->IsFeatureEnabled;
}

std::optional<std::vector<FeatureBeaconExperiment>> ArcadiaBeaconDataProvider::GetData() {
  const ArcadiaExperimentData* data = ArcadiaConfigManager::ExperimentData();
  if (!data || !data->BeaconData || !data->IsFeatureEnabled) return std::nullopt;
  // A copy, because the threshold may be lowered below and the experiment data must keep its own
  // value. Without the save system the configured threshold stays.
  FeatureBeaconExperiment beacon = *data->BeaconData;
  const ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
  if (save && save->HasSeenBeacon()) beacon.VisibilityThreshold = 0;
  return std::vector<FeatureBeaconExperiment>{beacon};
}

std::optional<std::int32_t> ArcadiaBeaconDataProvider::TryGetFeatureUnlockThreshold() {
  const ArcadiaExperimentData* data = ArcadiaConfigManager::ExperimentData();
  if (!data || !data->BeaconData || !data->IsFeatureEnabled) return std::nullopt;
  return data->BeaconData->DpThreshold;
}

}  // namespace ashvale
