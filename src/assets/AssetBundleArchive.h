#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/IAssetBundleService.h"

namespace ashvale {

// The bundle file: one file holding named assets, little-endian throughout.
//
//   "AVBUNDLE"            8 bytes, the magic
//   format version        uint32, 1
//   asset count           uint32
//   per asset, in order:  type uint8 (1 text, 2 image, 3 template), name length uint16, name bytes
//                         (UTF-8, no NUL, unique in the bundle), data length uint32, data bytes
//
// The asset map gives each bundle file's size and its CRC-32 (zlib) over all its bytes. The CRC
// detects a damaged or truncated download or cache file; it is no proof of who made the file
// (anyone who can change a bundle can change the map beside it), and bundles hold data, never code.
class AssetBundleArchive {
 public:
  static constexpr std::uint32_t kFormatVersion = 1;
  static constexpr std::size_t kMaxNameLength = 1024;

  struct ReadResult {
    std::vector<BundleAsset> assets;
    std::string error;  // empty on success
    explicit operator bool() const { return error.empty(); }
  };

  // Fails for an asset with an empty, overlong or repeated name or of type Any.
  [[nodiscard]] static bool Write(const std::vector<BundleAsset>& assets, std::vector<std::uint8_t>& out,
                                  std::string& error);
  // Reads every asset; any inconsistency (bad magic or version, a length past the end, trailing
  // bytes, a repeated name, an unknown type) fails the whole bundle.
  [[nodiscard]] static ReadResult Read(std::span<const std::uint8_t> bytes);
  static std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
};

}  // namespace ashvale
