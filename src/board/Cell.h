#pragma once

namespace ashvale {

// One cell of the board grid. For now only its tuning value, written once by the global-variables
// load (Globals::Init); 0 until then.
class Cell {
 public:
  // Multiplier of the dead-land healing points earned when an object is pulled off a dead tile.
  static inline float k_pointMultiplierForHealingDeadTileByPullingObjectFromIt = 0.0f;
};

}  // namespace ashvale
