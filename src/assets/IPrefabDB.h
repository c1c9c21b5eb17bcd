#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/IAssetBundleService.h"

namespace ashvale {

// An asset found by name: a template (its data names the engine template it is built from) or a
// text. The same form whether it came from a bundle or from the built-in resources.
using PrefabAsset = std::shared_ptr<const BundleAsset>;
using PrefabAssetMap = std::map<std::string, PrefabAsset, std::less<>>;
using PrefabAssetsCallback = std::function<void(const PrefabAssetMap& assets)>;
using PrefabAssetCallback = std::function<void(PrefabAsset asset)>;

// The named-asset lookup: a name the asset map lists comes from its bundle through the asset-bundle
// service, any other from the built-in resources; there is no second try in the other store. A
// missing asset is none (or left out of a dictionary), never an error of the lookup itself. The type
// is Template (scene templates) or Text (data sheets and other texts). Main thread only.
class IPrefabDB {
 public:
  virtual ~IPrefabDB() = default;
  // Calls back once with the names found: at once when no name needs its bundle loaded, otherwise
  // after the bundle service has answered. A null callback is allowed.
  virtual void GetPrefabsAsync(const std::vector<std::string>& names, BundleAssetType type,
                               PrefabAssetsCallback callback) = 0;
  virtual void GetPrefabAsync(const std::string& name, BundleAssetType type, PrefabAssetCallback callback) = 0;
  // The names found now; a mapped name whose bundle is not loaded is present with none.
  virtual PrefabAssetMap GetAssets(const std::vector<std::string>& names, BundleAssetType type) = 0;
  virtual PrefabAsset GetAsset(std::string_view name, BundleAssetType type) = 0;
  virtual PrefabAsset GetPrefab(std::string_view name) = 0;
  virtual PrefabAsset GetPrefabNoCache(std::string_view name) = 0;
  virtual bool PrefabExists(std::string_view name) = 0;
  virtual const char* TypeName() const = 0;
};

// Where the lookup finds assets; unset members use the registered bundle service and the engine.
struct PrefabSources {
  // The bundle service, or none.
  std::function<IAssetBundleService*()> bundleService;
  // The built-in asset of that name and type, or none: templates from the engine's template
  // registry, texts from its resources under "Data/<name>".
  std::function<PrefabAsset(std::string_view name, BundleAssetType type)> loadBuiltIn;
  // Whether a template found earlier can still be built (a template the engine no longer has is not).
  std::function<bool(const BundleAsset& prefab)> isLive;

  // The sources of the running program.
  static PrefabSources Default();
};

// The lookup in use: keeps every template it found in a name-keyed cache for the life of the process
// (other assets are fetched again on every request).
class LegacyPrefabDB final : public IPrefabDB {
 public:
  explicit LegacyPrefabDB(PrefabSources sources = PrefabSources::Default());

  void GetPrefabsAsync(const std::vector<std::string>& names, BundleAssetType type,
                       PrefabAssetsCallback callback) override;
  void GetPrefabAsync(const std::string& name, BundleAssetType type, PrefabAssetCallback callback) override;
  PrefabAssetMap GetAssets(const std::vector<std::string>& names, BundleAssetType type) override;
  PrefabAsset GetAsset(std::string_view name, BundleAssetType type) override;
  PrefabAsset GetPrefab(std::string_view name) override;
  PrefabAsset GetPrefabNoCache(std::string_view name) override;
  bool PrefabExists(std::string_view name) override;
  const char* TypeName() const override { return "LegacyPrefabDB"; }

  std::size_t CachedCount() const { return _nameToPrefabMap.size(); }

 private:
  IAssetBundleService* Service() const;
  bool IsMapped(std::string_view name) const;
  bool IsLive(const PrefabAsset& prefab) const;
  // The cache, built-in loads and the list of mapped names (steps 1 and 2 of a dictionary fetch).
  PrefabAssetMap Collect(const std::vector<std::string>& names, BundleAssetType type, std::vector<std::string>& mapped);

  PrefabSources m_sources;
  // Templates only; an entry may hold none (a failed asynchronous fetch), which is a miss.
  std::map<std::string, PrefabAsset, std::less<>> _nameToPrefabMap;
};

}  // namespace ashvale
