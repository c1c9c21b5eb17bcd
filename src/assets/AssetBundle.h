#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/IAssetBundleService.h"

namespace ashvale {

// One loaded bundle: its assets by name. Unloading empties it; assets already handed out stay valid
// for their holders (they are shared), but with UnloadAssets::Yes the bundle forgets them as well.
class AssetBundle {
 public:
  AssetBundle(std::string name, std::vector<BundleAsset> assets);

  // The bundle read from the bytes of a bundle file; none (with the reason) when they do not read.
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::string name, std::span<const std::uint8_t> bytes,
                                                     std::string& error);
  static std::shared_ptr<AssetBundle> LoadFromFile(std::string name, const std::filesystem::path& path,
                                                   std::string& error);

  const std::string& name() const { return m_name; }
  bool isUnloaded() const { return m_unloaded; }
  // The asset of that name and type (any type for Any), or none.
  std::shared_ptr<const BundleAsset> LoadAsset(std::string_view assetName, BundleAssetType type) const;
  std::vector<std::string> GetAllAssetNames() const;
  void Unload(UnloadAssets unloadAssets);

 private:
  std::string m_name;
  std::map<std::string, std::shared_ptr<const BundleAsset>, std::less<>> m_assets;
  bool m_unloaded = false;
};

// Reads a whole file; false (with the reason) when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error);

}  // namespace ashvale
