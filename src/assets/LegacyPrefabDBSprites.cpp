/*
 * Makes pictures of templates by building a short-lived object, taking its sprite or renderer, and
 * destroying the object again. A mapped dragon requested with a callback is answered at once with
 * its generic base and later with its own art, after which its bundle may be released. Other names
 * go through the icon hook, which can hand out a placeholder first. Sprites end up in the
 * process-wide SpriteCache, whereas renderers are not cached because they belong to objects about
 * to be destroyed. What is needed from an object must be taken before it is hidden or destroyed.
 */
#include <array>
#include <cstdint>
#include <exception>
#include <utility>

#include "assets/AssetMap.h"
#include "assets/DragonBundleRelease.h"
#include "assets/IPrefabDB.h"
#include "assets/RenderSnapshot.h"
#include "core/ContextSlot.h"
#include "core/GlobalsSceneUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {
namespace {

// A single plain sprite is shown as it is when its renderer carries this tint.
constexpr std::array<std::uint8_t, 4> kPlainSpriteTint = {255, 128, 128, 255};

bool IsDragonName(std::string_view name) {
  const auto& hook = PrefabSpriteHooks::Installed().dragonBaseTemplate;
  return hook && !hook(name).empty();
}

}  // namespace

PrefabSpriteHooks& PrefabSpriteHooks::Installed() { return ContextSlot<PrefabSpriteHooks>::Current(); }

// A size counts as given when either side is positive. For 64 by 32 the packed number is 64 + 32 *
// 65536 = 2097216, so the key is "name_2097216". The casts to unsigned keep the shift well defined
// for negative sizes.
std::string LegacyPrefabDB::SpriteKey(std::string_view name, int overrideWidth, int overrideHeight) {
  if (overrideWidth <= 0 && overrideHeight <= 0) return std::string(name);
  const auto packed = static_cast<std::int32_t>(static_cast<std::uint32_t>(overrideWidth) |
                                                (static_cast<std::uint32_t>(overrideHeight) << 16));
  return std::string(name) + "_" + std::to_string(packed);
}

// An entry that holds none or a dead sprite is a miss, so callers simply make the picture again
// and overwrite it.
SpritePtr LegacyPrefabDB::CachedSprite(std::string_view key) const {
  const auto it = SpriteCache.find(key);
  return it != SpriteCache.end() && it->second && it->second->IsLive() ? it->second : nullptr;
}

void LegacyPrefabDB::DestroyObject(platform::GameObject& object) {
  if (const auto& destroy = PrefabSpriteHooks::Installed().destroyIcon) {
    destroy(object);
  } else {
    object.engine().Destroy(&object);
  }
}

platform::GameObject* LegacyPrefabDB::InstantiateAsset(const BundleAsset& asset) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine || asset.type != BundleAssetType::Template || !engine->HasTemplate(asset.data)) return nullptr;
  return engine->InstantiateTemplate(asset.data);
}

// Call this only once the picture or renderer has been taken from the dragon. It does nothing when
// the switch is off, no service is registered or no bundle lists the asset.
void LegacyPrefabDB::ReleaseDragonBundleAfterRendering(const std::string& name) {
  if (!DragonBundleRelease::RendererUnloadOn()) return;
  IAssetBundleService* service = Service();
  if (!service) return;
  if (const auto bundle = service->GetBundleInfoForAsset(name)) DragonBundleRelease::Release(bundle->name);
}

// A cached picture is returned directly and the callback is not called, since nothing better will
// follow. Otherwise the return value is what can be shown now, and the callback delivers the final
// picture if that comes later.
SpritePtr LegacyPrefabDB::GetSpriteFromPrefab(const std::string& name, int overrideWidth, int overrideHeight,
                                              bool bestFit, SpriteCallback callback) {
  if (name.empty()) return nullptr;
  const std::string key = SpriteKey(name, overrideWidth, overrideHeight);
  if (SpritePtr cached = CachedSprite(key)) return cached;
  const PrefabSpriteHooks& hooks = PrefabSpriteHooks::Installed();

  if (callback && IsDragonName(name) && IsMapped(name)) {
    // The generic silhouette now; the real picture once the dragon's bundle is there.
    SpritePtr silhouette = GetDragonSilhouetteSprite(hooks.dragonBaseTemplate(name));
    Service()->GetAssetAsync(
        name, [](const AssetBundleProgressEventData&) {},
        [this, key, overrideWidth, overrideHeight, bestFit, callback](const std::string& assetName,
                                                                        PrefabAsset asset) {
          if (asset && IsLive(asset)) {
            if (platform::GameObject* instance = InstantiateAsset(*asset)) {
              SpritePtr sprite = GetCombinedSpriteFromDrawnObject(*instance, overrideWidth, overrideHeight, bestFit);
              // A failed rendering is stored as none, which CachedSprite treats as a miss, so a
              // later request tries again.
              SpriteCache[key] = sprite;
              // Destruction waits for the end of the frame, so the object is hidden first to keep
              // it from being drawn until then.
              instance->SetActive(false);
              instance->engine().Destroy(instance);
              callback(std::move(sprite));
            }
          }
          // Runs whether or not the asset arrived, so a failed fetch does not keep the bundle
          // either. In that case the callback is not called.
          ReleaseDragonBundleAfterRendering(assetName);
        },
        BundleAssetType::Template);
    return silhouette;
  }

  PrefabSpriteHooks::ReplacedHandler onReplaced;
  if (callback) {
    // Runs after this call has returned, so it holds copies of the key, sizes and callback. A
    // replacement that is itself a placeholder is ignored and the wait goes on; the real one is
    // drawn, cached and destroyed.
    onReplaced = [this, key, overrideWidth, overrideHeight, bestFit, callback](platform::GameObject& replacement,
                                                                                bool stillPlaceholder) {
      if (stillPlaceholder) return;
      SpritePtr sprite = GetCombinedSpriteFromDrawnObject(replacement, overrideWidth, overrideHeight, bestFit);
      SpriteCache[key] = sprite;
      DestroyObject(replacement);
      callback(std::move(sprite));
    };
  }
  bool placeholder = false;
  platform::GameObject* icon = hooks.createIcon ? hooks.createIcon(name, std::move(onReplaced), placeholder) : nullptr;
  if (!icon) return nullptr;
  SpritePtr sprite = GetCombinedSpriteFromDrawnObject(*icon, overrideWidth, overrideHeight, bestFit);
  // A placeholder's picture is not cached, or later requests would get it from the cache in place
  // of the real art.
  if (!placeholder) SpriteCache[key] = sprite;
  if (placeholder && callback) {
    // Kept hidden in the scene until its replacement arrives and the handler destroys it.
    icon->SetActive(false);
  } else {
    DestroyObject(*icon);
  }
  return sprite;
}

// Cached under the base template's name, so dragons that share a base share one silhouette.
SpritePtr LegacyPrefabDB::GetDragonSilhouetteSprite(const std::string& baseTemplate) {
  if (baseTemplate.empty()) return nullptr;
  if (SpritePtr cached = CachedSprite(baseTemplate)) return cached;
  platform::GameObject* created = GlobalsSceneUtils::CreateFromPrefab(baseTemplate);
  if (!created) return nullptr;
  platform::GameObject* dragon = created;
  if (const auto& force = PrefabSpriteHooks::Installed().forceSilhouette) {
    if (platform::GameObject* found = force(*created)) dragon = found;
  }
  // Only the dragon's own object is drawn, or the whole tree if the hook finds none. The sizes of
  // -1 mean no override. The created root is destroyed below, which takes the dragon inside it
  // along.
  SpritePtr sprite = GetCombinedSpriteFromDrawnObject(*dragon, -1, -1, false);
  SpriteCache[baseTemplate] = sprite;
  created->SetActive(false);
  created->engine().Destroy(created);
  return sprite;
}

// The returned reference and the one passed to the callback both point into an object already
// marked for destruction, so the receiver has to read what it needs within the same frame.
SpriteRendererRef LegacyPrefabDB::GetSpriteRendererFromPrefab(const std::string& name, SpriteRendererCallback callback) {
  if (name.empty()) return nullptr;
  const PrefabSpriteHooks& hooks = PrefabSpriteHooks::Installed();
  if (callback && IsDragonName(name) && IsMapped(name)) {
    // The base template's renderer now, the dragon's own once its bundle is there.
    SpriteRendererRef answer;
    if (const PrefabAsset base = GetPrefab(hooks.dragonBaseTemplate(name))) {
      if (platform::GameObject* instance = InstantiateAsset(*base)) {
        // Inactive children count as well, so a template whose picture starts hidden still yields
        // its renderer.
        answer = instance->GetComponentInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes);
        instance->SetActive(false);
        instance->engine().Destroy(instance);
      }
    }
    Service()->GetAssetAsync(
        name, [](const AssetBundleProgressEventData&) {},
        [this, callback](const std::string& assetName, PrefabAsset asset) {
          if (asset && IsLive(asset)) {
            if (platform::GameObject* instance = InstantiateAsset(*asset)) {
              SpriteRendererRef renderer =
                  instance->GetComponentInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes);
              instance->engine().Destroy(instance);
              callback(renderer);
            }
          }
          ReleaseDragonBundleAfterRendering(assetName);
        },
        BundleAssetType::Template);
    return answer;
  }
  bool placeholder = false;
  platform::GameObject* icon = hooks.createIcon ? hooks.createIcon(name, nullptr, placeholder) : nullptr;
  if (!icon) return nullptr;
  // Looks at the icon's root object only, unlike the dragon branch, which searches the children.
  SpriteRendererRef renderer = icon->GetComponent<platform::SpriteRenderer>();
  DestroyObject(*icon);
  return renderer;
}

// One enabled renderer with the plain tint gives its own sprite without any rendering, and the
// size arguments are then ignored. Two enabled renderers, or one with another tint, need a
// snapshot to be merged into a single picture. The tint is compared as 8-bit channels, so tiny
// float differences don't matter.
SpritePtr LegacyPrefabDB::GetCombinedSpriteFromDrawnObject(platform::GameObject& object, int overrideWidth,
                                                           int overrideHeight, bool bestFit) {
  std::vector<platform::SpriteRenderer*> enabled;
  for (platform::SpriteRenderer* renderer : object.GetComponentsInChildren<platform::SpriteRenderer>()) {
    if (renderer->enabled()) enabled.push_back(renderer);
  }
  if (enabled.size() == 1 && enabled.front()->color().ToColor32() == kPlainSpriteTint)
    return enabled.front()->spriteObject();
  return GetPrefabSnapshot(object, overrideWidth, overrideHeight, bestFit);
}

// Builds a camera object for this one picture and destroys it on every path. Yields none when the
// camera template is missing, lacks its RenderSnapshot component, or the snapshot fails.
SpritePtr LegacyPrefabDB::GetPrefabSnapshot(platform::GameObject& object, int overrideWidth, int overrideHeight,
                                            bool bestFit) {
  platform::Engine& engine = object.engine();
  platform::GameObject* cameraObject = engine.HasTemplate(RenderSnapshot::kTemplateName)
                                           ? engine.InstantiateTemplate(RenderSnapshot::kTemplateName)
                                           : nullptr;
  RenderSnapshot* snapshot = cameraObject ? cameraObject->GetComponent<RenderSnapshot>() : nullptr;
  if (!snapshot) {
    platform::EngineLog::LogError("The snapshot camera template \"RenderCamera\" is missing");
    if (cameraObject) engine.Destroy(cameraObject);
    return nullptr;
  }
  std::shared_ptr<platform::Texture2D> texture;
  // Catching here also makes sure that the camera object is destroyed below after a failed
  // snapshot.
  try {
    texture = snapshot->TakeObjectSnapshot(object, overrideWidth, overrideHeight, bestFit);
  } catch (const std::exception& error) {
    // A broken camera template shows no picture; the caller carries on without one.
    platform::EngineLog::LogException(error);
  }
  engine.Destroy(cameraObject);
  if (!texture) return nullptr;
  // The sprite covers the whole texture with its pivot in the centre: a 128 by 64 texture gives
  // the rectangle 0, 0, 128, 64.
  return platform::Sprite::Create(
      texture, {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())}, {0.5f, 0.5f});
}

}  // namespace ashvale
