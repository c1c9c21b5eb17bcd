#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ashvale {

// One bundle of the asset map.
struct AssetMapBundle {
  std::string name;             // also the last part of its download URL and its packaged file name
  std::uint32_t version = 0;    // key of the versioned bundle cache
  std::uint32_t crc = 0;        // CRC-32 of the bundle file, checked on download and on cache reads
  std::uint64_t bytes = 0;      // download size, for progress
  std::vector<std::string> assets;
  std::vector<std::string> deps;
};

using AssetMapBundleRef = std::shared_ptr<const AssetMapBundle>;

// The parse of an asset map document: the map, or why there is none.
struct AssetMapParse;

// The asset map document: one map version and its bundles in document order.
struct AssetMapObject {
  std::int64_t version = 0;
  std::vector<AssetMapBundleRef> bundles;

  // The first bundle of that name (ordinal comparison), or none.
  AssetMapBundleRef TryGetBundleInfo(std::string_view bundleName) const;
  // Asset name -> the first bundle (in document order) that lists it.
  std::map<std::string, AssetMapBundleRef, std::less<>> CreateAssetLookupTable() const;

  // Reads the JSON form: {"version": int, "bundles": [{"name", "version", "crc", "bytes", "assets",
  // "deps"}]}; other members are ignored, missing ones take their defaults. A bundle or dependency
  // name that is not a safe bundle name makes the whole document invalid, so no name from a map
  // ever reaches a URL or a cache path unchecked.
  static AssetMapParse Parse(std::string_view json);
  // The JSON form of the map (the packer writes the built-in map with it).
  std::string ToJson() const;
};

struct AssetMapParse {
  std::shared_ptr<const AssetMapObject> map;  // none on failure
  std::string error;
  explicit operator bool() const { return static_cast<bool>(map); }
};

}  // namespace ashvale
