#pragma once

#include <cstdint>

namespace ashvale {

// A dragon on the board. For now only its tuning value, written once by the global-variables load
// (Globals::Init); 0 until then.
class Monster {
 public:
  // The base number of dragons that may harvest at the same time.
  static inline std::int32_t s_baseNumConcurrentHarvesters = 0;
};

}  // namespace ashvale
