#pragma once

#include <cstdint>

namespace ashvale {

// A cell of the board grid.
struct FlyByGridCell {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const FlyByGridCell&) const = default;
};

// A point in the world where an orb was last seen.
struct FlyByWorldPosition {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

}  // namespace ashvale
