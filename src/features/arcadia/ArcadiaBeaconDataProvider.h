#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "features/beacons/BeaconDataProvider.h"

namespace ashvale {

// Feeds the realm's beacon record to the beacon system: none while the realm is off or has no
// beacon. Once the beacon has been seen it stays shown, whatever the camp's dragon power: its record
// is offered with visibility threshold 0. Dirty after each experiment update that carries the realm.
class ArcadiaBeaconDataProvider final : public IBeaconDataProvider {
 public:
  static ArcadiaBeaconDataProvider& Instance();

  bool isDirty() const override { return m_isDirty; }
  std::optional<std::vector<FeatureBeaconExperiment>> GetData() override;
  void SetDataConsumed() override { m_isDirty = false; }
  void MarkDirty() { m_isDirty = true; }

  // The realm exists for this player.
  static bool IsFeatureEnabled();
  // The camp dragon power that unlocks the realm; none while the realm is off or has no beacon.
  static std::optional<std::int32_t> TryGetFeatureUnlockThreshold();

 private:
  bool m_isDirty = false;
};

}  // namespace ashvale
