#pragma once

#include <cstdint>

namespace ashvale {

// A pair of whole numbers.
struct SSH_IntVector2 {
  std::int32_t width = 0;
  std::int32_t height = 0;

  constexpr SSH_IntVector2() = default;
  constexpr SSH_IntVector2(std::int32_t w, std::int32_t h) : width(w), height(h) {}
  constexpr bool operator==(const SSH_IntVector2&) const = default;
};

}  // namespace ashvale
