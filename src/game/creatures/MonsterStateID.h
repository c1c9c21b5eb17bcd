#pragma once

#include <cstdint>

namespace ashvale {

// The top-level states of a dragon.
enum class MonsterStateID : std::int32_t {
  Idle = 0,
  Attack = 1,
  Harvest = 2,
  Build = 3,
  WorkOn = 4,
  DropItem = 5,
  Wander = 6,
  Sleep = 7,
  Relax = 8,
  OnDragonMission = 9,
};

}  // namespace ashvale
