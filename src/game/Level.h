#pragma once

#include <optional>

#include "core/RangeF.h"

namespace ashvale {

// A level being played. For now its tuning values, written once by the global-variables load
// (Globals::Init; empty or 0 until then), and the per-frame update the game root runs while the
// game is in the level.
class Level {
 public:
  static inline std::optional<RangeF> s_speedBonusPointsMutliplierRange;
  static inline float s_winDeadTileRestorePointsMult = 0.0f;

  virtual ~Level() = default;

  // The level's per-frame step, run by the game root in the InLevel state only.
  virtual void Update() {}
};

}  // namespace ashvale
