#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ashvale {

// Decimal texts of integers, with the texts of 0 to 99 made once: the sync objects key their
// entries by small numbers and look them up constantly.
class IntToString {
 public:
  static std::string Get(std::int32_t n);

 private:
  static const std::array<std::string, 100>& Keys();
};

}  // namespace ashvale
