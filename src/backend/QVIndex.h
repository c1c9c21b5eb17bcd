#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace ashvale {

// A cell index of a camp map: column x, row y.
struct QVIndex {
  std::int32_t x = 0;
  std::int32_t y = 0;

  constexpr QVIndex() = default;
  constexpr QVIndex(std::int32_t xValue, std::int32_t yValue) : x(xValue), y(yValue) {}

  static const QVIndex zero;

  platform::Vector2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

  // Calls fn once per index of the half-open rectangle [from, to): rows outermost, then columns.
  template <class Fn>
  static void Enumerate(QVIndex from, QVIndex to, Fn&& fn) {
    for (std::int32_t row = from.y; row < to.y; ++row) {
      for (std::int32_t column = from.x; column < to.x; ++column) fn(QVIndex{column, row});
    }
  }

  bool Equals(const QVIndex& other) const { return x == other.x && y == other.y; }
  // (x * 397) XOR y in wrapping 32-bit arithmetic.
  std::int32_t GetHashCode() const {
    const std::uint32_t product = static_cast<std::uint32_t>(x) * 397u;
    return static_cast<std::int32_t>(product ^ static_cast<std::uint32_t>(y));
  }
  std::string ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

  friend constexpr QVIndex operator+(QVIndex a, QVIndex b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr QVIndex operator-(QVIndex a, QVIndex b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr bool operator==(QVIndex a, QVIndex b) { return a.x == b.x && a.y == b.y; }
};

inline const QVIndex QVIndex::zero{0, 0};

}  // namespace ashvale

template <>
struct std::hash<ashvale::QVIndex> {
  std::size_t operator()(const ashvale::QVIndex& index) const noexcept {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(index.GetHashCode()));
  }
};
