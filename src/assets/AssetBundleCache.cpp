#include "assets/AssetBundleCache.h"

#include <system_error>
#include <vector>

#include "assets/AssetBundle.h"
#include "assets/AssetBundleArchive.h"
#include "assets/AssetBundleNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileReplace.h"

namespace ashvale {

std::filesystem::path AssetBundleCache::Root() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return {};
  const auto& data = engine->application().persistentDataPath;
  if (data.empty()) return {};
  return data / kFolderName;
}

std::filesystem::path AssetBundleCache::PathOf(std::string_view bundleName, std::uint32_t version) {
  if (!IsSafeBundleName(bundleName)) return {};
  const auto root = Root();
  if (root.empty()) return {};
  return root / std::string(bundleName) / (std::to_string(version) + ".bundle");
}

bool AssetBundleCache::IsVersionCached(std::string_view bundleName, std::uint32_t version) {
  const auto path = PathOf(bundleName, version);
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

AssetBundleCache::ReadResult AssetBundleCache::Read(const std::string& bundleName, std::uint32_t version,
                                                    std::uint32_t crc) {
  ReadResult result;
  const auto path = PathOf(bundleName, version);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return result;
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (ReadWholeFile(path, bytes, error)) {
    const std::uint32_t actual = AssetBundleArchive::Crc32(bytes);
    if (crc != 0 && actual != crc) {
      error = "cached file has CRC " + std::to_string(actual) + ", expected " + std::to_string(crc);
    } else if (auto bundle = AssetBundle::LoadFromMemory(bundleName, bytes, error)) {
      result.outcome = ReadOutcome::Loaded;
      result.bundle = std::move(bundle);
      return result;
    }
  }
  std::filesystem::remove(path, ec);
  result.outcome = ReadOutcome::Corrupt;
  result.error = std::move(error);
  return result;
}

bool AssetBundleCache::Store(std::string_view bundleName, std::uint32_t version, std::span<const std::uint8_t> bytes,
                             std::string& error) {
  if (Root().empty()) return true;  // no data folder: nothing is cached
  const auto path = PathOf(bundleName, version);
  if (path.empty()) {
    error = "unsafe bundle name";
    return false;
  }
  std::error_code ec;
  const auto folder = path.parent_path();
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the cache folder: " + ec.message();
    return false;
  }
  const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!platform::WriteFileAtomically(path, contents)) {
    error = "cannot write " + path.filename().string();
    return false;
  }
  // Older versions of the bundle are never read again.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path() != path && entry.path().extension() == ".bundle") std::filesystem::remove(entry.path(), ec);
  }
  return true;
}

bool AssetBundleCache::ClearCache() {
  const auto root = Root();
  if (root.empty()) return true;
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return !ec;
}

}  // namespace ashvale
