#pragma once

#include <filesystem>
#include <string>

namespace ashvale {

// Packs content into bundle files and writes the asset map that lists them. The packing list is a
// JSON document:
//   {"version": <map version>, "platform": "Android", "suffix": "a",
//    "bundles": [{"name": ..., "version": ..., "deps": [...], "baked": true,
//                 "folders": ["Data", ...], "templates": {"<asset name>": "<built-in template>"}}]}
// Every regular file directly in a listed folder becomes one asset named after the file without its
// extension (pictures as images, everything else as text). The output folder receives
// "<platform>/<bundle name>" for each bundle, "assetmap_<suffix>.json" and "include_bundles.txt"
// (the baked bundles).
class AssetBundlePacker {
 public:
  [[nodiscard]] static bool Pack(const std::filesystem::path& contentDir, const std::filesystem::path& packingList,
                                 const std::filesystem::path& outDir, std::string& error);
};

}  // namespace ashvale
