#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "assets/IPrefabDB.h"
#include "assets/PrefabNames.h"
#include "core/CurrencyID.h"
#include "core/ExcelTextDataObject.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace ashvale {

// A scene template found by name: the engine template that builds it.
struct Prefab {
  std::string name;          // the name it was asked for
  std::string templateName;  // the engine template (from a bundle: the template the asset stands for)

  // A new scene object built from the template under the parent; none when the engine no longer
  // has the template.
  platform::GameObject* Instantiate(platform::Transform* parent = nullptr) const;
};

// The one place through which the game obtains an asset by name: scene templates and data sheets.
// Where a name lives is decided by the asset map: a name it lists comes from its bundle through the
// asset-bundle service, any other from the built-in resources (templates: the engine's template
// registry; sheets: the resource "Data/<name>", the file content/Data/<name>.txt). There is no
// second try in the other store. The lookup (a LegacyPrefabDB, made on first use) caches templates
// only. Also holds the core bundle list, fixed template tables and the shared template names
// (PrefabNames). Main thread only.
class PrefabDB : public PrefabNames {
 public:
  static constexpr std::string_view kDataSheetFolder = "Data";

  // The bundles every start loads before any data sheet is read.
  static const std::vector<std::string>& CoreAssetBundleNames();
  static const std::vector<std::string> kPrefabNames_DeathToLife;
  static const std::vector<std::string> kPrefabNames_FallenStars;  // index 5 holds star 0
  static const std::vector<std::string> kPrefabNames_LootOrbs;
  static const std::vector<std::string> kPrefabNames_LifeParticles;
  static constexpr const char* kPrefabName_DynamicLifeParticle = "Life_Particle_Dynamic_Root";
  static const std::vector<std::string> kPrefabNames_Gems;
  // The effect played when a currency lands on the interface; other currencies have none.
  static const std::map<CurrencyID, std::string>& s_currencyHitUIParticles();

  // The template, or none.
  static std::shared_ptr<const Prefab> GetPrefab(std::string_view name);
  // The same without reading or writing the cache.
  static std::shared_ptr<const Prefab> GetPrefabNoCache(std::string_view name);
  // True when a template of that name is cached, mapped (loaded or not) or built in.
  static bool PrefabExists(std::string_view name);
  // A new scene object from the named template under the parent, or none.
  static platform::GameObject* Instantiate(std::string_view name, platform::Transform* parent = nullptr,
                                           bool useCache = true);

  // The asset of type T with that name, or nullptr: T = Prefab (a template) or ExcelTextDataObject
  // (a data sheet, built from its text on the first fetch and shared while the text is unchanged).
  template <class T>
  static auto GetAsset(std::string_view assetName) {
    if constexpr (std::is_same_v<T, ExcelTextDataObject>) {
      return GetDataSheet(assetName);
    } else if constexpr (std::is_same_v<T, Prefab>) {
      return ToPrefab(Implementation().GetAsset(assetName, BundleAssetType::Template));
    } else {
      static_assert(sizeof(T) == 0, "PrefabDB has no assets of this type");
    }
  }
  // The templates found (a mapped one whose bundle is not loaded is present with none).
  static std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> GetPrefabs(
      const std::vector<std::string>& names);
  // Calls back once with the templates found, at once or after their bundles have loaded.
  static void GetPrefabsAsync(
      const std::vector<std::string>& names,
      std::function<void(const std::map<std::string, std::shared_ptr<const Prefab>, std::less<>>&)> callback);
  static void GetPrefabAsync(const std::string& name, std::function<void(std::shared_ptr<const Prefab>)> callback);

  // Pictures of templates (see IPrefabDB): the sprite now; the Async form also hands the real sprite
  // to the callback once it is there (a dragon's art, a placeholder's replacement).
  static SpriteRendererRef GetSpriteRendererFromPrefab(const std::string& name, SpriteRendererCallback callback);
  static SpritePtr GetSpriteFromPrefab(const std::string& name, int overrideWidth = 0, int overrideHeight = 0,
                                       bool bestFit = false);
  static SpritePtr GetSpriteFromPrefabAsync(const std::string& name, SpriteCallback callback, int overrideWidth = 0,
                                            int overrideHeight = 0, bool bestFit = false);
  // Sets the renderer's sprite now, and again to the real one when it arrives while the renderer lives.
  static void SetSpriteFromPrefabAsync(platform::SpriteRenderer& target, const std::string& name,
                                       int overrideWidth = 0, int overrideHeight = 0, bool bestFit = false);
  static SpritePtr GetPrefabSnapshot(platform::GameObject& object, int overrideWidth = 0, int overrideHeight = 0,
                                     bool bestFit = false);

  // Clears the asset-bundle download cache (unloading every bundle).
  static void ClearAssetBundleCache();
  // Writes "WOOF" to the debug log (debug builds only).
  static void DOG();

  // The lookup in use (the game context's, else the process one), made on first use.
  static IPrefabDB& Implementation();
  // Where the lookup is kept; none: the default one is made at the next use.
  struct Lookup {
    std::unique_ptr<IPrefabDB> value;
  };

  // The resource key of a data sheet: "Data/" + name; empty for a name that is not a plain name.
  static std::string DataSheetKey(std::string_view assetName);
  // Forgets the sheets built so far and the templates found (tests; the game never clears them).
  static void ClearCache();

 private:
  static std::shared_ptr<ExcelTextDataObject> GetDataSheet(std::string_view assetName);
  static std::shared_ptr<const Prefab> ToPrefab(const PrefabAsset& asset);
};

// A template named by a static definition, looked up when first needed. A failed lookup is not
// remembered: the next read tries again.
class PrefabRef {
 public:
  explicit PrefabRef(std::string prefabName) : _prefabName(std::move(prefabName)) {}

  // The template; none for an empty name (without a lookup) or a name that resolves to nothing.
  std::shared_ptr<const Prefab> Prefab();
  const std::string& Name() const { return _prefabName; }

 private:
  std::string _prefabName;
  std::shared_ptr<const ashvale::Prefab> _prefab;
};

}  // namespace ashvale
