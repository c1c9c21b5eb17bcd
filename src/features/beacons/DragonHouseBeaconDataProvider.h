#pragma once

#include <optional>
#include <vector>

#include "features/beacons/BeaconDataProvider.h"

namespace ashvale {

// The dragon house's beacon record: the "Beacon" of the house's configuration, changed whenever
// the house imports or its experiment data regenerate.
class DragonHouseBeaconDataProvider final : public IBeaconDataProvider {
 public:
  bool isDirty() const override;
  // One record, or none without a configuration or its beacon; a beacon that does not read as a
  // beacon record is logged and gives none.
  std::optional<std::vector<FeatureBeaconExperiment>> GetData() override;
  void SetDataConsumed() override;
};

}  // namespace ashvale
