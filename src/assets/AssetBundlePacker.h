#pragma once

#include <filesystem>
#include <string>

namespace ashvale {

// Packs content into bundle files and writes the asset map that lists them. The packing list is a
// JSON document:
//   {"version": <map version>, "platform": "Android", "suffix": "a",
//    "bundles": [{"name": ..., "version": ..., "deps": [...], "baked": true,
//                 "folders": ["Data", ...], "templates": {"<asset name>": "<built-in template>"},
//                 "pictures": {"<asset name>": "<file under the content folder>"}}]}
// Every regular file directly in a listed folder becomes one asset named after the file without its
// extension (pictures as images, everything else as text). A picture entry is one image asset under
// its own name (an asset path); its file must lie inside the content folder. The output folder receives
// "<platform>/<bundle name>" for each bundle, "assetmap_<suffix>.json" and "include_bundles.txt"
// (the baked bundles).
class AssetBundlePacker {
 public:
  [[nodiscard]] static bool Pack(const std::filesystem::path& contentDir, const std::filesystem::path& packingList,
                                 const std::filesystem::path& outDir, std::string& error);
};

}  // namespace ashvale
