/*
 * Puts each lowest bit in front of the earlier ones, then adds zeros: 5 with padding 8 gives
 * "00000101".
 */
#include "core/BitsExtensionMethods.h"

namespace ashvale {

std::string BitsExtensionMethods::ToBinaryString(std::uint32_t number, int padding) {
  std::string digits;
  for (; number != 0; number >>= 1) digits.insert(digits.begin(), (number & 1u) ? '1' : '0');
  if (padding >= 1 && digits.size() < static_cast<std::size_t>(padding)) {
    digits.insert(0, static_cast<std::size_t>(padding) - digits.size(), '0');
  }
  return digits;
}

}  // namespace ashvale
