#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

class BitsExtensionMethods {
 public:
  // Binary digits, most significant first, without leading zeros (0 gives the empty text); with
  // padding of 1 or more, left-padded with "0" to that length (never cut).
  static std::string ToBinaryString(std::uint32_t number, int padding = 0);
  static constexpr std::uint32_t AddBit(std::uint32_t number, std::uint32_t value) { return number | value; }
};

}  // namespace ashvale
