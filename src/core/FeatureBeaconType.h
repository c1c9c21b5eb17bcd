#pragma once

#include <cstdint>

namespace ashvale {

// The kinds of feature beacon on the world map; stored by number.
enum class FeatureBeaconType : std::int32_t {
  None = -1,
  GrindingEvent = 0,
  Season = 1,
  CampEvent = 2,
  DragonHouse = 3,
  DragonMissions = 4,
  CloudIsle = 5,
  Arcadia = 6,
  TreasureTower = 7,
};

}  // namespace ashvale
