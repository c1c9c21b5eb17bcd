/*
 * Finds assets by name, trying the template cache, then the bundle service for mapped names, then
 * the built-in source for the rest. Collect does this sorting for the batch calls, and the
 * single-asset calls GetAsset and GetPrefabAsync are thin wrappers over those. The cache is shared
 * by all paths: GetPrefab, Collect and the asynchronous answers write to it, and a hit counts only
 * while the engine can still build the template.
 */
#include <utility>

#include "app/ServiceLocator.h"
#include "assets/IPrefabDB.h"
#include "assets/PrefabDB.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace ashvale {

// Each source looks up the service or engine when it is called, not here, so the sources can be
// made before either exists and pick up one registered later.
PrefabSources PrefabSources::Default() {
  PrefabSources sources;
  sources.bundleService = []() -> IAssetBundleService* {
    ServiceLocator& locator = ServiceLocator::Instance();
    return locator.HasService<IAssetBundleService>() ? &locator.GetService<IAssetBundleService>() : nullptr;
  };
  sources.loadBuiltIn = [](std::string_view name, BundleAssetType type) -> PrefabAsset {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || name.empty()) return nullptr;
    if (type == BundleAssetType::Template) {
      if (!engine->HasTemplate(name)) return nullptr;
      // A template's data is its own name, which isLive and InstantiateAsset look up in the
      // engine; a text's data is its content.
      return std::make_shared<const BundleAsset>(BundleAsset{std::string(name), type, std::string(name)});
    }
    const std::string key = PrefabDB::DataSheetKey(name);
    if (key.empty()) return nullptr;
    auto text = engine->resources().LoadText(key);
    if (!text) return nullptr;
    return std::make_shared<const BundleAsset>(BundleAsset{std::string(name), type, std::move(text->text)});
  };
  sources.isLive = [](const BundleAsset& prefab) {
    const platform::Engine* engine = platform::Engine::Current();
    return engine && engine->HasTemplate(prefab.data);
  };
  return sources;
}

// Fills the gaps one by one, so a caller can replace a single source and keep the other defaults.
// Afterwards no source is unset, which is why the other methods call them without a check.
LegacyPrefabDB::LegacyPrefabDB(PrefabSources sources) : m_sources(std::move(sources)) {
  const PrefabSources defaults = PrefabSources::Default();
  if (!m_sources.bundleService) m_sources.bundleService = defaults.bundleService;
  if (!m_sources.loadBuiltIn) m_sources.loadBuiltIn = defaults.loadBuiltIn;
  if (!m_sources.isLive) m_sources.isLive = defaults.isLive;
}

IAssetBundleService* LegacyPrefabDB::Service() const {
  return m_sources.bundleService();
}

// Without a service no name is mapped and everything goes to the built-in source. A true answer
// also means that Service() was not null, which callers rely on when they use it right after.
bool LegacyPrefabDB::IsMapped(std::string_view name) const {
  IAssetBundleService* service = Service();
  return service && service->IsAssetBundled(name);
}

bool LegacyPrefabDB::IsLive(const PrefabAsset& prefab) const {
  return prefab && m_sources.isLive(*prefab);
}

PrefabAsset LegacyPrefabDB::GetPrefabNoCache(std::string_view name) {
  if (IsMapped(name)) return Service()->GetAsset(name, BundleAssetType::Template);
  return m_sources.loadBuiltIn(name, BundleAssetType::Template);
}

// A cached template that is no longer live is fetched again and its entry overwritten. A failed
// fetch is not stored, so the next call tries again.
PrefabAsset LegacyPrefabDB::GetPrefab(std::string_view name) {
  if (const auto it = _nameToPrefabMap.find(name); it != _nameToPrefabMap.end() && IsLive(it->second))
    return it->second;
  PrefabAsset prefab = GetPrefabNoCache(name);
  if (prefab) _nameToPrefabMap[std::string(name)] = prefab;
  return prefab;
}

// A mapped name counts as existing without a look at whether its bundle is loaded.
bool LegacyPrefabDB::PrefabExists(std::string_view name) {
  if (_nameToPrefabMap.find(name) != _nameToPrefabMap.end()) return true;
  if (IsMapped(name)) return true;
  return m_sources.loadBuiltIn(name, BundleAssetType::Template) != nullptr;
}

// Splits the names in one pass. With A cached, B mapped, C built in and D unknown, the result
// holds A and C, mapped holds B, and D appears in neither. Texts skip the cache both ways, as its
// key has no type and a text could otherwise be taken for a template of the same name.
PrefabAssetMap LegacyPrefabDB::Collect(const std::vector<std::string>& names, BundleAssetType type,
                                       std::vector<std::string>& mapped) {
  PrefabAssetMap result;
  const bool templates = type == BundleAssetType::Template;
  for (const std::string& name : names) {
    if (templates) {
      if (const auto it = _nameToPrefabMap.find(name); it != _nameToPrefabMap.end() && IsLive(it->second)) {
        result[name] = it->second;
        continue;
      }
    }
    if (IsMapped(name)) {
      mapped.push_back(name);
      continue;
    }
    if (PrefabAsset asset = m_sources.loadBuiltIn(name, type)) {
      if (templates) _nameToPrefabMap[name] = asset;
      result[name] = std::move(asset);
    }
  }
  return result;
}

PrefabAssetMap LegacyPrefabDB::GetAssets(const std::vector<std::string>& names, BundleAssetType type) {
  std::vector<std::string> mapped;
  PrefabAssetMap result = Collect(names, type, mapped);
  if (!mapped.empty()) {
    // Not cached: only a single-template fetch or an asynchronous one fills the cache from bundles.
    for (auto& [name, asset] : Service()->GetAssets(mapped, type)) result[name] = asset;
  }
  return result;
}

PrefabAsset LegacyPrefabDB::GetAsset(std::string_view name, BundleAssetType type) {
  const PrefabAssetMap found = GetAssets({std::string(name)}, type);
  const auto it = found.find(name);
  return it == found.end() ? nullptr : it->second;
}

void LegacyPrefabDB::GetPrefabsAsync(const std::vector<std::string>& names, BundleAssetType type,
                                     PrefabAssetsCallback callback) {
  std::vector<std::string> mapped;
  PrefabAssetMap result = Collect(names, type, mapped);
  if (mapped.empty()) {
    if (callback) callback(result);
    return;
  }
  // The handler keeps a plain this pointer, so this object must outlive the request. The names
  // already found travel inside the handler and are merged with the service's answer, giving the
  // caller one callback with everything.
  Service()->GetAssetsAsync(
      mapped, [](const AssetBundleProgressEventData&) {},
      [this, type, result = std::move(result), callback = std::move(callback)](
          const BundleAssetMap& assets, const std::optional<std::string>&) mutable {
        // Every requested name gets its answer, none for one that failed; templates (none
        // included, a miss for later fetches) go into the cache.
        for (const auto& [name, asset] : assets) {
          result[name] = asset;
          if (type == BundleAssetType::Template) _nameToPrefabMap[name] = asset;
        }
        if (callback) callback(result);
      },
      type);
}

// Without a callback the fetch still runs, and for a template its answer still lands in the cache.
void LegacyPrefabDB::GetPrefabAsync(const std::string& name, BundleAssetType type, PrefabAssetCallback callback) {
  GetPrefabsAsync({name}, type, [name, callback = std::move(callback)](const PrefabAssetMap& assets) {
    if (!callback) return;
    const auto it = assets.find(name);
    callback(it == assets.end() ? nullptr : it->second);
  });
}

}  // namespace ashvale
