#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace ashvale {

class AssetBundle;

// The versioned bundle cache: downloaded bundle files kept under the data folder as
// "AssetBundles/<bundle name>/<version>.bundle". Only safe bundle names make a path. Without a data
// folder nothing is cached.
class AssetBundleCache {
 public:
  static constexpr const char* kFolderName = "AssetBundles";

  enum class ReadOutcome { Missing, Loaded, Corrupt };
  struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::shared_ptr<AssetBundle> bundle;
    std::string error;
  };

  // The cache folder, empty without a data folder.
  static std::filesystem::path Root();
  static bool IsVersionCached(std::string_view bundleName, std::uint32_t version);
  // The cached file of that version, checked against the CRC (0: not checked) and read. A file that
  // fails either check is deleted and reads as Corrupt, so the next try downloads it again.
  static ReadResult Read(const std::string& bundleName, std::uint32_t version, std::uint32_t crc);
  // Stores the file (atomically), replacing older versions of the bundle; false with the reason.
  static bool Store(std::string_view bundleName, std::uint32_t version, std::span<const std::uint8_t> bytes,
                    std::string& error);
  // Deletes every cached bundle; false when something could not be deleted.
  static bool ClearCache();

 private:
  static std::filesystem::path PathOf(std::string_view bundleName, std::uint32_t version);
};

}  // namespace ashvale
