#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Sprite.h"

namespace ashvale {

class IAssetBundleService;

// Which variant of an atlas: the full-resolution "_HD" one or the reduced "_SD" one.
enum class AtlasType : std::int32_t { NONE = 0, Master = 1, SD = 2, ALL = -1 };

struct AtlasTypeExtensions {
  static constexpr bool HasFlagFast(AtlasType value, AtlasType flag) {
    return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flag)) != 0;
  }
};

const char* AtlasTypeName(AtlasType type);

// Answers the engine's requests for late-bound sprite atlases: picks the variant by the device's
// memory grade and by where the atlas is stored (a bundle built into the app, a downloaded bundle,
// the built-in resources), fetches it and hands it to the engine. Installed once, when the game root
// is created. Main thread only.
class QVSpriteAtlasAllocator {
 public:
  // The built-in resources' folder of atlases.
  static constexpr std::string_view NonAtlasPath = "Atlases/";

  // The variant used for each kind of storage.
  struct AtlasProfile {
    AtlasType UI = AtlasType::Master;
    AtlasType InternalBundle = AtlasType::Master;
    AtlasType ExternalBundle = AtlasType::Master;
    AtlasType Resources = AtlasType::Master;

    AtlasProfile() = default;
    AtlasProfile(AtlasType ui, AtlasType internalBundle, AtlasType externalBundle, AtlasType resources)
        : UI(ui), InternalBundle(internalBundle), ExternalBundle(externalBundle), Resources(resources) {}
    static AtlasProfile Master() { return {}; }
    static AtlasProfile SD() { return {AtlasType::Master, AtlasType::SD, AtlasType::SD, AtlasType::SD}; }
    bool InternalNotEqualToExternal() const { return InternalBundle != ExternalBundle; }
  };

  using AtlasCallback = platform::SpriteAtlasManager::AtlasCallback;

  // Subscribes to the engine's atlas requests and fixes the profile from the device's memory grade.
  static void Initialise();
  // The profile by the device's memory grade (0 to 4): downloaded bundles use the reduced atlases
  // below grade 2.
  static AtlasProfile GetAtlasTypes();
  static AtlasProfile GetAtlasTypes(int memoryGrade);
  static const AtlasProfile& Profile() { return s_AtlasProfile; }
  static void SetProfile(const AtlasProfile& profile) { s_AtlasProfile = profile; }

  // The variant's name: for Master the name unchanged, otherwise every "_HD" replaced by "_SD".
  static std::string GetAtlasName(std::string_view requestedName, AtlasType type);

  // The engine's event: answered through the registered bundle service, or the built-in resources.
  static void OnAtlasRequested(const std::string& requestedName, const AtlasCallback& callback);
  // The same with the given bundle service (none: there is none).
  static void OnAtlasRequested(IAssetBundleService* service, const std::string& requestedName,
                               const AtlasCallback& callback);
  static void GetFromAssetBundle(IAssetBundleService& service, const std::string& atlasName, AtlasCallback callback);
  static void LoadResources(const std::string& atlasName, const AtlasCallback& callback);
  static void LoadResourcesAsync(const std::string& atlasName, AtlasCallback callback);

 private:
  static AtlasProfile s_AtlasProfile;
};

}  // namespace ashvale
