#pragma once

#include <cstdint>

namespace ashvale {

// The grid of cells of the current level. For now only its tuning value, written once by the
// global-variables load (Globals::Init); 0 until then.
class Board {
 public:
  // The number of living tiles left at which the level's dying effect is added.
  static inline std::int32_t k_tilesLeftAtWhichToAddLevelDyingVFX = 0;
};

}  // namespace ashvale
