#pragma once

#include <optional>
#include <string>

#include "core/RangeF.h"
#include "core/RangeI.h"

namespace ashvale {

// The wind loot of a level as its sheet row gives it: the loot table the items are drawn from and
// the ranges of their speed, of the delay between two items of a wave, of the items per wave and of
// the delay between waves. A range the row leaves empty is none.
class WindLoot {
 public:
  std::string LootTable;
  std::optional<RangeF> SpeedRange;
  std::optional<RangeF> SpawnDelayRangeSeconds;
  std::optional<RangeI> CountPerWaveRange;
  std::optional<RangeF> WaveDelayRangeSeconds;
};

}  // namespace ashvale
