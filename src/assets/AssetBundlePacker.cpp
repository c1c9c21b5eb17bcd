/*
 * Builds asset bundles from a content folder as a JSON packing list directs, and writes the asset
 * map and the list of packaged bundles that go with them. For each bundle the assets are gathered
 * from folders, named pictures and templates and put into an archive, whose checksum and size go
 * into the map entry before the file is written. The two index files come last, so a bundle that
 * fails leaves them untouched, though bundle files already written stay.
 */
#include "assets/AssetBundlePacker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "assets/AssetBundle.h"
#include "assets/AssetBundleArchive.h"
#include "assets/AssetBundleNames.h"
#include "assets/AssetMapObject.h"
#include "core/JsonInteger.h"
#include "platform/engine/FileReplace.h"

namespace ashvale {
namespace {

bool IsPicture(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool WriteFile(const std::filesystem::path& path, std::string_view contents, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec || !platform::WriteFileAtomically(path, contents)) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool AssetBundlePacker::Pack(const std::filesystem::path& contentDir, const std::filesystem::path& packingList,
                             const std::filesystem::path& outDir, std::string& error) {
  std::vector<std::uint8_t> listBytes;
  if (!ReadWholeFile(packingList, listBytes, error)) return false;
  // Parsing is done without exceptions, so broken JSON shows up as a discarded value. A missing
  // "bundles" key yields null, which fails the array test too.
  const auto list = nlohmann::json::parse(listBytes.begin(), listBytes.end(), nullptr, false);
  if (list.is_discarded() || !list.is_object() || !list.value("bundles", nlohmann::json()).is_array()) {
    error = packingList.string() + " is not a packing list";
    return false;
  }
  const std::string platformName = list.value("platform", std::string("Android"));
  const std::string suffix = list.value("suffix", std::string("a"));
  AssetMapObject map;
  std::string baked;
  // Missing keys, wrong types and unreadable folders throw inside this block and turn into an
  // error text and a false result.
  try {
    map.version = list.contains("version") ? ReadJsonInteger<std::int64_t>(list["version"], "version") : 1;
    for (const auto& spec : list["bundles"]) {
      auto entry = std::make_shared<AssetMapBundle>();
      entry->name = spec.at("name").get<std::string>();
      if (!IsSafeBundleName(entry->name)) {
        error = "unsafe bundle name " + entry->name;
        return false;
      }
      entry->version = spec.contains("version") ? ReadJsonInteger<std::uint32_t>(spec["version"], "version") : 1;
      entry->deps = spec.value("deps", std::vector<std::string>{});
      std::vector<BundleAsset> assets;
      for (const auto& folder : spec.value("folders", std::vector<std::string>{})) {
        std::vector<std::filesystem::path> files;
        for (const auto& item : std::filesystem::directory_iterator(contentDir / folder)) {
          if (item.is_regular_file()) files.push_back(item.path());
        }
        // The directory iterator gives no fixed order; sorting keeps the archive, and so its
        // checksum, from depending on it.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
          std::vector<std::uint8_t> bytes;
          if (!ReadWholeFile(file, bytes, error)) return false;
          // The asset name is the file name without folder or extension: hero.png becomes an Image
          // named "hero", notes.txt a Text named "notes".
          assets.push_back({file.stem().string(), IsPicture(file) ? BundleAssetType::Image : BundleAssetType::Text,
                            std::string(bytes.begin(), bytes.end())});
        }
      }
      // Pictures under names of their own (an asset path), each read from a file of the content.
      for (const auto& [name, file] : spec.value("pictures", std::map<std::string, std::string>{})) {
        const std::filesystem::path relative(file);
        // Joining an absolute path would discard contentDir, and ".." could lead out of it, so
        // both are refused. The test is on the text, so a name like "a..b.png" is refused as well.
        if (relative.is_absolute() || file.find("..") != std::string::npos) {
          error = entry->name + ": picture file " + file + " is not inside the content folder";
          return false;
        }
        std::vector<std::uint8_t> bytes;
        if (!ReadWholeFile(contentDir / relative, bytes, error)) return false;
        assets.push_back({name, BundleAssetType::Image, std::string(bytes.begin(), bytes.end())});
      }
      // A template reads no file; its content is the template name from the list.
      for (const auto& [name, templateName] : spec.value("templates", std::map<std::string, std::string>{}))
        assets.push_back({name, BundleAssetType::Template, templateName});
      for (const auto& asset : assets) entry->assets.push_back(asset.name);
      std::vector<std::uint8_t> file;
      if (!AssetBundleArchive::Write(assets, file, error)) {
        error = entry->name + ": " + error;
        return false;
      }
      // Checksum and size are taken from the finished archive bytes, the same ones that are
      // written to disk.
      entry->crc = AssetBundleArchive::Crc32(file);
      entry->bytes = file.size();
      if (!WriteFile(outDir / platformName / entry->name,
                     std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), error))
        return false;
      if (spec.value("baked", true)) baked += entry->name + "\n";
      map.bundles.push_back(std::move(entry));
    }
  } catch (const std::exception& failure) {
    error = packingList.string() + ": " + failure.what();
    return false;
  }
  return WriteFile(outDir / ("assetmap_" + suffix + ".json"), map.ToJson(), error) &&
         WriteFile(outDir / "include_bundles.txt", "# Bundles packaged with the app\n" + baked, error);
}

}  // namespace ashvale
