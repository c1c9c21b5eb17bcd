#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/IAssetBundleService.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace ashvale {

// An asset found by name: a template (its data names the engine template it is built from) or a
// text. The same form whether it came from a bundle or from the built-in resources.
using PrefabAsset = std::shared_ptr<const BundleAsset>;
using PrefabAssetMap = std::map<std::string, PrefabAsset, std::less<>>;
using PrefabAssetsCallback = std::function<void(const PrefabAssetMap& assets)>;
using PrefabAssetCallback = std::function<void(PrefabAsset asset)>;
using SpritePtr = std::shared_ptr<platform::Sprite>;
using SpriteCallback = std::function<void(SpritePtr sprite)>;
using SpriteRendererRef = platform::Handle<platform::SpriteRenderer>;
using SpriteRendererCallback = std::function<void(SpriteRendererRef renderer)>;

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
  // Pictures of templates. A renderer is answered as a checked reference: the object it came from
  // may be gone at the end of the frame. With a callback, a picture that is not final yet (a
  // dragon's silhouette, a placeholder's picture) is followed by the real one once it is there.
  virtual SpriteRendererRef GetSpriteRendererFromPrefab(const std::string& name, SpriteRendererCallback callback) = 0;
  virtual SpritePtr GetSpriteFromPrefab(const std::string& name, int overrideWidth, int overrideHeight, bool bestFit,
                                        SpriteCallback callback) = 0;
  // A sprite rendered from the object (which it moves and re-layers: pass a throw-away object).
  virtual SpritePtr GetPrefabSnapshot(platform::GameObject& object, int overrideWidth, int overrideHeight,
                                      bool bestFit) = 0;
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

// What the sprite operations need of the board and the dragons; the game installs them
// (PrefabSpriteHooks::Install). Unset, no icons can be made and no name is a dragon.
struct PrefabSpriteHooks {
  // Called with the real object's root when a placeholder icon was replaced, and whether that is
  // still a placeholder.
  using ReplacedHandler = std::function<void(platform::GameObject& replacement, bool stillPlaceholder)>;
  // The in-world icon of the template (a placeholder while its art is missing), or none; the
  // handler, when given, is kept by a placeholder for its replacement.
  std::function<platform::GameObject*(std::string_view name, ReplacedHandler onReplaced, bool& isPlaceholder)> createIcon;
  // Destroys an icon made above (the end of the frame: what was taken from it stays readable now).
  std::function<void(platform::GameObject& icon)> destroyIcon;
  // The generic base template of the dragon of that definition name; empty when it is no dragon.
  std::function<std::string(std::string_view name)> dragonBaseTemplate;
  // Shows the silhouette of the dragon in the object's tree; answers the dragon's own object.
  std::function<platform::GameObject*(platform::GameObject& root)> forceSilhouette;

  // The hooks of the game context in use, else the process ones (which the game's root adopts).
  static PrefabSpriteHooks& Installed();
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
  SpriteRendererRef GetSpriteRendererFromPrefab(const std::string& name, SpriteRendererCallback callback) override;
  SpritePtr GetSpriteFromPrefab(const std::string& name, int overrideWidth, int overrideHeight, bool bestFit,
                                SpriteCallback callback) override;
  SpritePtr GetPrefabSnapshot(platform::GameObject& object, int overrideWidth, int overrideHeight,
                              bool bestFit) override;
  const char* TypeName() const override { return "LegacyPrefabDB"; }

  std::size_t CachedCount() const { return _nameToPrefabMap.size(); }

  // The cache key of a picture: the name, or "{name}_{width | (height << 16)}" when a size is given.
  static std::string SpriteKey(std::string_view name, int overrideWidth, int overrideHeight);
  // Pictures by key, for the whole process; an entry whose sprite is no longer live is a miss.
  static inline std::map<std::string, SpritePtr, std::less<>> SpriteCache;

 private:
  IAssetBundleService* Service() const;
  bool IsMapped(std::string_view name) const;
  bool IsLive(const PrefabAsset& prefab) const;
  // The cache, built-in loads and the list of mapped names (steps 1 and 2 of a dictionary fetch).
  PrefabAssetMap Collect(const std::vector<std::string>& names, BundleAssetType type, std::vector<std::string>& mapped);

  SpritePtr CachedSprite(std::string_view key) const;
  SpritePtr GetDragonSilhouetteSprite(const std::string& baseTemplate);
  SpritePtr GetCombinedSpriteFromDrawnObject(platform::GameObject& object, int overrideWidth, int overrideHeight,
                                             bool bestFit);
  // A new object of the template the bundle asset stands for, or none.
  static platform::GameObject* InstantiateAsset(const BundleAsset& asset);
  void ReleaseDragonBundleAfterRendering(const std::string& name);
  static void DestroyObject(platform::GameObject& object);

  PrefabSources m_sources;
  // Templates only; an entry may hold none (a failed asynchronous fetch), which is a miss.
  std::map<std::string, PrefabAsset, std::less<>> _nameToPrefabMap;
};

}  // namespace ashvale
