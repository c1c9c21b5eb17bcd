#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/CodecResult.h"

namespace ashvale {

// Standard Base64 (RFC 4648 alphabet, with "=" padding).
class Base64 {
 public:
  static std::string Encode(std::span<const std::uint8_t> bytes);
  static std::string Encode(std::string_view bytes);
  // Blanks, tabs and line ends between characters are skipped; anything else outside the
  // alphabet, a length that is not a multiple of 4 or misplaced padding is an error.
  static CodecResult<Bytes> Decode(std::string_view text);
};

}  // namespace ashvale
