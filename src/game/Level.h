#pragma once

#include <optional>

#include "core/RangeF.h"

namespace ashvale {

// A level being played. For now only its tuning values, written once by the global-variables load
// (Globals::Init); empty or 0 until then.
class Level {
 public:
  static inline std::optional<RangeF> s_speedBonusPointsMutliplierRange;
  static inline float s_winDeadTileRestorePointsMult = 0.0f;
};

}  // namespace ashvale
