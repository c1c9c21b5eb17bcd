#include "core/IntToString.h"

namespace ashvale {

const std::array<std::string, 100>& IntToString::Keys() {
  static const std::array<std::string, 100> keys = [] {
    std::array<std::string, 100> texts;
    for (int i = 0; i < 100; ++i) texts[static_cast<std::size_t>(i)] = std::to_string(i);
    return texts;
  }();
  return keys;
}

std::string IntToString::Get(std::int32_t n) {
  // Compared as unsigned, so negative numbers take the computed path.
  if (static_cast<std::uint32_t>(n) <= 99u) return Keys()[static_cast<std::size_t>(n)];
  return std::to_string(n);
}

}  // namespace ashvale
