/*
 * Passes the house's beacon record on to its consumer, keeping no state here: the dirty mark and
 * the configuration live in DragonHouseManager. GetData leaves the dirty mark alone, so
 * SetDataConsumed is a separate call.
 */
#include "features/beacons/DragonHouseBeaconDataProvider.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "game/creatures/DragonHouseManager.h"
#include "net/Logger.h"

namespace ashvale {

bool DragonHouseBeaconDataProvider::isDirty() const { return DragonHouseManager::BeaconDataDirty(); }

std::optional<std::vector<FeatureBeaconExperiment>> DragonHouseBeaconDataProvider::GetData() {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  if (!config || !config->Beacon) return std::nullopt;
  try {
    // Dumping and parsing again gives the reader its own JSON value, apart from the configuration.
    return std::vector<FeatureBeaconExperiment>{
        ReadFeatureBeaconExperiment(nlohmann::json::parse(config->Beacon->dump()), "DragonHomes.Beacon")};
  } catch (const std::exception& error) {
    Logger::Factory::Create("ashvale.DragonHouseManager").Error(std::string("The house beacon does not read: ") +
                                                                error.what());
    return std::nullopt;
  }
}

void DragonHouseBeaconDataProvider::SetDataConsumed() { DragonHouseManager::SetBeaconDataConsumed(); }

}  // namespace ashvale
