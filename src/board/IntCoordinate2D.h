#pragma once

#include <cstdint>

namespace ashvale {

// An integer grid coordinate: the cells of map zones and the cells fog loading asks for.
class IntCoordinate2D {
 public:
  IntCoordinate2D(std::int32_t x, std::int32_t y) : X(x), Y(y) {}

  std::int32_t X;
  std::int32_t Y;

  bool operator==(const IntCoordinate2D& other) const = default;
};

}  // namespace ashvale
