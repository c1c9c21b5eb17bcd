#include "assets/PrefabDB.h"

#include <map>

#include "app/IAssetBundleService.h"
#include "app/ServiceLocator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Resources.h"

namespace ashvale {
namespace {

struct CachedSheet {
  std::string text;  // the text the sheet was built from
  std::shared_ptr<ExcelTextDataObject> sheet;
};

std::map<std::string, CachedSheet, std::less<>>& SheetCache() {
  static std::map<std::string, CachedSheet, std::less<>> cache;
  return cache;
}

}  // namespace

const std::vector<std::string>& PrefabDB::CoreAssetBundleNames() {
  static const std::vector<std::string> kNames = {"shader_bundle_updated", "game_data_bundle_updated",
                                                  "i2_shared_bundle_updated", "particle_shared_bundle_updated"};
  return kNames;
}

std::string PrefabDB::DataSheetKey(std::string_view assetName) {
  if (assetName.empty() || assetName.find_first_of("/\\") != std::string_view::npos) return {};
  std::string key = std::string(kDataSheetFolder) + "/" + std::string(assetName);
  return platform::Resources::IsValidKey(key) ? key : std::string();
}

void PrefabDB::ClearCache() {
  SheetCache().clear();
}

std::shared_ptr<ExcelTextDataObject> PrefabDB::GetDataSheet(std::string_view assetName) {
  const std::string key = DataSheetKey(assetName);
  if (key.empty()) {
    platform::EngineLog::LogError("Asset name is not a plain name: '" + std::string(assetName) + "'");
    return nullptr;
  }
  platform::Engine* engine = platform::Engine::Current();
  if (engine == nullptr) {
    platform::EngineLog::LogError("No engine to load the asset " + std::string(assetName) + " from");
    return nullptr;
  }
  // A sheet the asset map lists comes from its loaded bundle, any other from the built-in resources;
  // there is no second try in the other store.
  std::optional<platform::TextAsset> asset;
  if (ServiceLocator::Instance().HasService<IAssetBundleService>()) {
    auto& service = ServiceLocator::Instance().GetService<IAssetBundleService>();
    if (service.IsAssetBundled(assetName)) {
      const auto bundled = service.GetAsset(assetName, BundleAssetType::Text);
      if (!bundled) return nullptr;  // reported by the service
      asset = platform::TextAsset{std::string(assetName), bundled->data};
    }
  }
  if (!asset) asset = engine->resources().LoadText(key);
  if (!asset) return nullptr;

  // The same text answers the same shared sheet; a changed text (other content) builds a new one.
  auto& cache = SheetCache();
  if (auto it = cache.find(key); it != cache.end() && it->second.text == asset->text) return it->second.sheet;

  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset* texts[] = {&*asset};
  if (!sheet->LoadFromTextAssets(assetName, texts)) return nullptr;
  cache[key] = CachedSheet{std::move(asset->text), sheet};
  return sheet;
}

}  // namespace ashvale
