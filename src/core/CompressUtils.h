#pragma once

#include <string>
#include <string_view>

#include "core/CodecResult.h"

namespace ashvale {

// The length-prefixed compressed text form: Base64 of a block holding the UTF-8 byte count as a
// signed 32-bit little-endian integer, followed by a gzip stream of those bytes.
class CompressUtils {
 public:
  // Fails only for a text longer than the 32-bit length prefix can state.
  static CodecResult<std::string> CompressGzip(std::string_view text);
  // Fails for bad Base64, a block shorter than its prefix, a damaged gzip stream, or an inflated
  // size that differs from the prefix.
  static CodecResult<std::string> DecompressGzip(std::string_view compressedText);
};

}  // namespace ashvale
