#include "assets/AssetBundle.h"

#include <fstream>
#include <system_error>

#include "assets/AssetBundleArchive.h"

namespace ashvale {

AssetBundle::AssetBundle(std::string name, std::vector<BundleAsset> assets) : m_name(std::move(name)) {
  for (auto& asset : assets) {
    std::string key = asset.name;
    m_assets.emplace(std::move(key), std::make_shared<const BundleAsset>(std::move(asset)));
  }
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string name, std::span<const std::uint8_t> bytes,
                                                         std::string& error) {
  auto read = AssetBundleArchive::Read(bytes);
  if (!read) {
    error = read.error;
    return nullptr;
  }
  return std::make_shared<AssetBundle>(std::move(name), std::move(read.assets));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(std::string name, const std::filesystem::path& path,
                                                       std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, error)) return nullptr;
  return LoadFromMemory(std::move(name), bytes, error);
}

std::shared_ptr<const BundleAsset> AssetBundle::LoadAsset(std::string_view assetName, BundleAssetType type) const {
  const auto it = m_assets.find(assetName);
  if (it == m_assets.end()) return nullptr;
  if (type != BundleAssetType::Any && it->second->type != type) return nullptr;
  return it->second;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const auto& [name, asset] : m_assets) names.push_back(name);
  return names;
}

void AssetBundle::Unload(UnloadAssets) {
  // Holders keep their shared copies; the bundle itself forgets everything either way.
  m_assets.clear();
  m_unloaded = true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.filename().string();
    return false;
  }
  // Read in blocks (a byte-at-a-time copy through stream iterators cost more than parsing the
  // bundles), into room for the size the file has now; a file that grows meanwhile is read to its end.
  out.clear();
  std::error_code sizeError;
  const std::uintmax_t expected = std::filesystem::file_size(path, sizeError);
  constexpr std::size_t kBlock = 64 * 1024;
  if (!sizeError) out.reserve(static_cast<std::size_t>(expected) + 1);
  std::size_t size = 0;
  while (in) {
    const std::size_t block = out.capacity() > size ? out.capacity() - size : kBlock;
    out.resize(size + block);
    in.read(reinterpret_cast<char*>(out.data() + size), static_cast<std::streamsize>(block));
    size += static_cast<std::size_t>(in.gcount());
  }
  out.resize(size);
  if (in.bad()) {
    error = "cannot read " + path.filename().string();
    return false;
  }
  return true;
}

}  // namespace ashvale
