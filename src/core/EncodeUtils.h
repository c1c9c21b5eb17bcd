#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/CodecResult.h"

namespace ashvale {

// Byte helpers of the token generators.
class EncodeUtils {
 public:
  // The 32-byte HMAC-SHA256 of data under key.
  static Bytes ComputeHMACSHA256Hash(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);
  // Two upper-case hex digits per byte, in order.
  static std::string ToHexString(std::span<const std::uint8_t> bytes);
  // Standard Base64 of the text's UTF-8 bytes.
  static std::string Base64Encode(std::string_view plainText);
};

}  // namespace ashvale
