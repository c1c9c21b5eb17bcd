/*
 * Works out which asset bundles a level needs and loads them in two steps. The first step loads
 * the bundle holding the level's own map asset if it is not loaded yet. The second collects asset
 * names from the merged map's tiles and from the objects in the level's save, turns them into
 * bundle names and loads those. The order matters because the second step reads the map. Without a
 * registered bundle service nothing is loaded, and the load still answers as a success with no
 * bundles.
 */
#include "game/LevelAssetBundles.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "app/QVServices.h"
#include "assets/AssetMapObject.h"
#include "assets/QVAssetBundleServiceUtility.h"
#include "board/MapData.h"
#include "board/MapTileLayerID.h"
#include "board/TiledTile.h"
#include "core/ErrorReporting.h"
#include "game/Level.h"
#include "game/LevelSaveFile.h"

namespace ashvale {
namespace {

// Null when no bundle service is registered; callers treat that as nothing to load.
IAssetBundleService* Service() {
  if (!ServiceLocator::Instance().HasService<IAssetBundleService>()) return nullptr;
  return &QVServices::GetAssetBundleService();
}

// The separator goes in only once there is text before it, so "a" and "b" with "," give "a,b".
std::string Joined(const std::vector<std::string>& names, const char* separator) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : separator) + name;
  return joined;
}
std::string Joined(const std::set<std::string>& names, const char* separator) {
  return Joined(std::vector<std::string>(names.begin(), names.end()), separator);
}
// Names the bundles that did arrive, for the error records of a failed load.
std::string LoadedNames(const AssetBundleMap& bundles) {
  std::vector<std::string> names;
  for (const auto& [name, bundle] : bundles) names.push_back(name);
  return Joined(names, ",");
}

// Adds the prefab each tile depends on. The level name goes into the lookup, so the answer may
// differ between levels for the same tile. Layers the map lacks and cells without a tile are
// skipped, and the set absorbs repeats.
void AddTileDependencies(const MapData& map, const std::string& levelName, std::set<std::string>& assets) {
  for (const MapTileLayerID id : {MapTileLayerID::Ground, MapTileLayerID::Death, MapTileLayerID::Entities,
                                  MapTileLayerID::Fog, MapTileLayerID::RelicFog, MapTileLayerID::Keys}) {
    const TileLayer* layer = map.GetLayer(id);
    if (!layer) continue;
    for (std::int32_t x = 0; x < layer->Width(); ++x) {
      for (std::int32_t y = 0; y < layer->Height(); ++y) {
        const TiledTile* tile = layer->At(x, y);
        if (!tile) continue;
        const std::optional<std::string> name = tile->GetPrefabDependencyName(levelName);
        if (name && !name->empty()) assets.insert(*name);
      }
    }
  }
}

// Adds the prefabs a saved object needs: its own and those of its custom loot, which counts only
// when both the exists flag and the data are there.
void AddSavedObject(const SaveData_DrawnObject& object, std::set<std::string>& assets) {
  if (object.m_prefabName && !object.m_prefabName->empty()) assets.insert(*object.m_prefabName);
  if (!object.m_exists_customLootBundle || !object.m_customLootData) return;
  const SaveData_LootBundle& loot = *object.m_customLootData;
  if (loot.m_lootPrefabNames)
    for (const std::string& name : *loot.m_lootPrefabNames)
      if (!name.empty()) assets.insert(name);
  // Instances held in the loot add their prefab name only; any custom loot of their own is not
  // followed.
  if (loot.m_instanceLoot)
    for (const auto& instance : *loot.m_instanceLoot)
      if (instance && instance->m_prefabName && !instance->m_prefabName->empty()) assets.insert(*instance->m_prefabName);
}

}  // namespace

// Returns asset names, not bundle names. The level and its additive maps are listed before
// anything is read, so they remain in the result when the map fails to load.
std::set<std::string> LevelAssetBundles::GetRequiredAssetsForLevel(const std::string& levelName) {
  std::set<std::string> assets;
  const std::vector<std::string> additive = Level::GetAdditiveMapResourceNames(levelName);
  assets.insert(levelName);
  assets.insert(additive.begin(), additive.end());
  const MapLoadResult map = MapData::Load(levelName, additive, EventTypeID::NONE);
  if (map.Ok()) AddTileDependencies(*map.map, levelName, assets);
  // The saved board can hold objects the map does not place, so the save's records are added to
  // the map's; without a readable record only the map counts.
  const LevelSaveFile::ReadResult save = LevelSaveFile::Read(levelName);
  if (save.record)
    for (const SaveData_DrawnObject& object : save.record->m_drawnObjectsData) AddSavedObject(object, assets);
  return assets;
}

// At most one bundle: the one holding the level's map asset, and only while it is not loaded.
std::set<std::string> LevelAssetBundles::GetPrerequisiteAssetBundlesForLevel(const std::string& levelName) {
  std::set<std::string> bundles;
  IAssetBundleService* service = Service();
  if (!service) return bundles;
  if (const auto info = service->GetBundleInfoForAsset(levelName); info && !service->IsAssetBundleLoaded(info->name))
    bundles.insert(info->name);
  return bundles;
}

// Several assets can share a bundle, which is then listed once, and assets without bundle info are
// skipped. Unlike the prerequisites, bundles already loaded stay in the list.
std::set<std::string> LevelAssetBundles::GetRequiredAssetBundlesForLevel(const std::string& levelName) {
  std::set<std::string> bundles;
  IAssetBundleService* service = Service();
  if (!service) return bundles;
  try {
    for (const std::string& asset : GetRequiredAssetsForLevel(levelName))
      if (const auto info = service->GetBundleInfoForAsset(asset)) bundles.insert(info->name);
  } catch (const std::exception& error) {
    // The exception ends here: it is logged, and the names gathered before it are still returned.
    const ErrorKeys keys{{"bundle_level", levelName}, {"bundle_error", error.what()}};
    QVAssetBundleServiceUtility::Logger().LogException("GetRequiredAssetBundlesForLevel",
                                                       "Failed to lookup asset bundles for level", &keys, true);
  }
  return bundles;
}

// The callbacks are captured by value because the service may answer after this function has
// returned. Each callback may be empty.
void LevelAssetBundles::LoadAllRequiredAssetBundlesForLevel(const std::string& levelName,
                                                            AssetBundleProgressEvent preProgressCallback,
                                                            AssetBundleProgressEvent progressCallback,
                                                            ResponseCallback responseCallback) {
  // The required step, once the prerequisites are in.
  auto loadRequired = [levelName, progressCallback, responseCallback](const AssetBundleMap& prerequisites) {
    // Looked up here and not at the start, since the lookup loads the map, whose bundle may only
    // have arrived with the prerequisites.
    const std::set<std::string> required = GetRequiredAssetBundlesForLevel(levelName);
    IAssetBundleService* service = Service();
    if (required.empty() || !service) {
      if (progressCallback) progressCallback(AssetBundleProgressEventData{1.0f, 0, levelName, 0});
      // With nothing further to load, the answer is the map of prerequisites, empty if that step
      // was skipped.
      if (responseCallback) responseCallback(prerequisites, std::nullopt);
      return;
    }
    service->LoadAssetBundlesAsync(
        std::vector<std::string>(required.begin(), required.end()), progressCallback,
        [levelName, responseCallback](const AssetBundleMap& bundles, const std::optional<std::string>& error) {
          if (error)
            ErrorReporting::RecordException("AssetBundleLookupFail", *error,
                                            ErrorKeys{{"ab_post_lookup", levelName}, {"ab_post_fail", LoadedNames(bundles)}});
          if (responseCallback) responseCallback(bundles, error);
        },
        BundlePriority::Medium);
  };

  const std::set<std::string> prerequisites = GetPrerequisiteAssetBundlesForLevel(levelName);
  IAssetBundleService* service = Service();
  if (prerequisites.empty() || !service) {
    // A skipped step still reports full progress (1.0), so a progress display does not wait for
    // it.
    if (preProgressCallback) preProgressCallback(AssetBundleProgressEventData{1.0f, 0, std::string(), 0});
    loadRequired(AssetBundleMap{});
    return;
  }
  ErrorReporting::RecordLog("Loading prerequisite asset bundles for level=" + levelName +
                      ", prerequisites=" + Joined(prerequisites, ", "));
  service->LoadAssetBundlesAsync(
      std::vector<std::string>(prerequisites.begin(), prerequisites.end()), preProgressCallback,
      [levelName, responseCallback, loadRequired](const AssetBundleMap& bundles,
                                                  const std::optional<std::string>& error) {
        // A failed prerequisite ends the load: the caller gets the error and the required step
        // never starts.
        if (error) {
          ErrorReporting::RecordException("AssetBundleLookupFail", *error,
                                          ErrorKeys{{"ab_pre_lookup", levelName}, {"ab_pre_fail", LoadedNames(bundles)}});
          if (responseCallback) responseCallback(bundles, error);
          return;
        }
        loadRequired(bundles);
      },
      BundlePriority::Medium);
}

}  // namespace ashvale
