/*
 * Resolves an atlas request to a variant name and a store, then passes the loaded atlas to the
 * engine's callback. Initialise registers the handler and sets the shared profile, which is read
 * anew at each request. OnAtlasRequested prefers bundles and turns to the built-in resources when
 * no bundle lists a suitable name. Once a bundle has been chosen, the request stays with it and
 * does not go on to the resources.
 */
#include "assets/QVSpriteAtlasAllocator.h"

#include "app/IAssetBundleService.h"
#include "app/ServiceLocator.h"
#include "app/TierBasedTuning.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetMap.h"
#include "assets/DragonBundleRelease.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& s_log = Logger::Factory::Create<QVSpriteAtlasAllocator>();
  return s_log;
}

// The service is looked up for each request, so one registered after Initialise is still found.
IAssetBundleService* BundleService() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IAssetBundleService>() ? &locator.GetService<IAssetBundleService>() : nullptr;
}

// An atlas stored in a bundle is its page picture under the atlas name.
std::shared_ptr<platform::SpriteAtlas> AtlasOf(const std::shared_ptr<const BundleAsset>& asset) {
  // Assets typed Any are accepted beside images; other types, like a null asset, yield no atlas.
  if (!asset || (asset->type != BundleAssetType::Image && asset->type != BundleAssetType::Any)) return nullptr;
  return std::make_shared<platform::SpriteAtlas>(asset->name);
}

}  // namespace

// Until Initialise or SetProfile runs, all four fields are Master, so requested names are used
// unchanged.
QVSpriteAtlasAllocator::AtlasProfile QVSpriteAtlasAllocator::s_AtlasProfile;

const char* AtlasTypeName(AtlasType type) {
  switch (type) {
    case AtlasType::NONE:
      return "NONE";
    case AtlasType::Master:
      return "Master";
    case AtlasType::SD:
      return "SD";
    case AtlasType::ALL:
      return "ALL";
  }
  // Reached only by values outside the enumerators, such as a cast 3 combining the Master and SD
  // bits.
  return "NONE";
}

void QVSpriteAtlasAllocator::Initialise() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  engine->spriteAtlases().SetAtlasRequested(
      [](const std::string& name, AtlasCallback callback) { OnAtlasRequested(name, callback); });
  s_AtlasProfile = GetAtlasTypes();
}

QVSpriteAtlasAllocator::AtlasProfile QVSpriteAtlasAllocator::GetAtlasTypes() {
  return GetAtlasTypes(static_cast<int>(TierBasedTuning::Instance().CoarseScore.Memory));
}

QVSpriteAtlasAllocator::AtlasProfile QVSpriteAtlasAllocator::GetAtlasTypes(int memoryGrade) {
  // The order is UI, internal bundle, external bundle, resources. Grade 1 gives SD for external
  // bundles alone; grade 2 gives Master throughout.
  return {AtlasType::Master, AtlasType::Master, memoryGrade < 2 ? AtlasType::SD : AtlasType::Master,
          AtlasType::Master};
}

std::string QVSpriteAtlasAllocator::GetAtlasName(std::string_view requestedName, AtlasType type) {
  std::string name(requestedName);
  if (type == AtlasType::Master) return name;
  // Both markers are three characters long, so the search can resume at + 3 without skipping text:
  // "a_HD_HD" becomes "a_SD_HD" and then "a_SD_SD". NONE and ALL take this path too, since only
  // Master returns early.
  for (std::size_t at = name.find("_HD"); at != std::string::npos; at = name.find("_HD", at + 3)) name.replace(at, 3, "_SD");
  return name;
}

void QVSpriteAtlasAllocator::OnAtlasRequested(const std::string& requestedName, const AtlasCallback& callback) {
  OnAtlasRequested(BundleService(), requestedName, callback);
}

void QVSpriteAtlasAllocator::OnAtlasRequested(IAssetBundleService* service, const std::string& requestedName,
                                              const AtlasCallback& callback) {
  if (service) {
    const AtlasType type = s_AtlasProfile.InternalBundle;
    std::optional<std::string> chosen;
    const std::string internalName = GetAtlasName(requestedName, s_AtlasProfile.InternalBundle);
    // When the two variants differ, the name depends on where the bundle is stored, so that has to
    // be found out first. With internal Master and external SD, "ui_HD" is used if its bundle is
    // baked into the app; otherwise "ui_SD" is tried, and if no bundle lists that, the request
    // goes to the resources. With equal variants one name serves both and the storage check is not
    // needed.
    if (s_AtlasProfile.InternalNotEqualToExternal()) {
      const auto bundle = service->IsAssetBundled(internalName) ? service->GetBundleInfoForAsset(internalName) : nullptr;
      if (bundle && AssetBundleUtility::IsAssetBundleBaked(bundle.get())) {
        chosen = internalName;
      } else {
        const std::string externalName = GetAtlasName(requestedName, s_AtlasProfile.ExternalBundle);
        if (service->IsAssetBundled(externalName)) chosen = externalName;
      }
    } else if (service->IsAssetBundled(internalName)) {
      chosen = internalName;
    }
    if (chosen) {
      Log().Info("Requesting {0} from AssetBundleService (originally {1}). Bundle Atlas type is {2}", *chosen,
                 requestedName, AtlasTypeName(type));
      GetFromAssetBundle(*service, *chosen, callback);
      return;
    }
  } else {
    Log().Error("No asset bundle service available for {0}", requestedName);
  }
  // The resource name is derived from the original request, not from a bundle name tried above,
  // because resources have their own variant in the profile.
  const std::string resourceName = GetAtlasName(requestedName, s_AtlasProfile.Resources);
  Log().Info("Trying to load {0} from resources. Resource Atlas type is {1}", resourceName,
             AtlasTypeName(s_AtlasProfile.Resources));
  LoadResources(resourceName, callback);
}

void QVSpriteAtlasAllocator::GetFromAssetBundle(IAssetBundleService& service, const std::string& atlasName,
                                                AtlasCallback callback) {
  service.GetAssetAsync(
      atlasName, nullptr,
      [&service, atlasName, callback = std::move(callback)](const std::string&,
                                                            std::shared_ptr<const BundleAsset> asset) {
        if (auto atlas = AtlasOf(asset)) {
          Log().Info("Loaded from assetbundles {0}", atlasName);
          if (callback) callback(std::move(atlas));
        } else {
          Log().Error("Could not load atlas from asset bundle service {0}", atlasName);
        }
        // A dragon's atlas bundle is not kept once the atlas is handed over.
        if (atlasName.starts_with("dragon_") && DragonBundleRelease::AtlasUnloadOn()) {
          // Release works on a bundle name, so the atlas name is first mapped to its bundle; with
          // no bundle information nothing is released.
          if (const auto bundle = service.GetBundleInfoForAsset(atlasName)) DragonBundleRelease::Release(bundle->name);
        }
      },
      BundleAssetType::Image);
}

void QVSpriteAtlasAllocator::LoadResources(const std::string& atlasName, const AtlasCallback& callback) {
  platform::Engine* engine = platform::Engine::Current();
  // A missing engine and a missing atlas both end as null here and share the error branch, where
  // the callback is not called.
  auto atlas = engine ? engine->resources().LoadSpriteAtlas(std::string(NonAtlasPath) + atlasName) : nullptr;
  if (atlas) {
    if (callback) callback(std::move(atlas));
    Log().Info("Loaded from resources {0}", atlasName);
  } else {
    Log().Error("Couldn't find in resources {0}. Is it a UI atlas?", atlasName);
  }
}

void QVSpriteAtlasAllocator::LoadResourcesAsync(const std::string& atlasName, AtlasCallback callback) {
  // The built-in resources are read at once, so the request is always done when it is made.
  LoadResources(atlasName, callback);
}

}  // namespace ashvale
